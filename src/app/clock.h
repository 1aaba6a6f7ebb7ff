// The clock that the drawing pass's hold reads. The pass library only
// declares it: each program that links the pass links a definition too,
// the steady clock (steady_clock.cpp) in the viewer and the benchmark, a
// fake one in the unit tests.
#pragma once

#include <chrono>

// The time now, on a clock that never goes back.
std::chrono::steady_clock::time_point read_clock();
