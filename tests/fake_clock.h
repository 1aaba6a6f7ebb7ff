// A stand-in for the clock of the pass's hold (app/clock.h), linked
// into the unit tests in place of the steady clock. Each reading moves
// it on by `step` and is logged; a test that looks at the readings
// starts with reset().
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace fake_clock {

using duration = std::chrono::steady_clock::duration;

struct reading {
    duration at;           // after the first reading since reset()
    std::size_t gl_calls;  // calls the GL double had logged by then
};

extern duration step;                  // 1 ms until a test sets another
extern std::vector<reading> readings;  // since reset(), in order

// No readings yet; each from now on moves the clock on by `step`.
void reset(duration step);

}  // namespace fake_clock
