// What bridge.cpp shares with the facts: the one layout of a curve's
// numbers, described at the top of bridge.cpp.
#pragma once

#include <vector>

#include "curve/curve.h"

// Appends curve c, which comes from preset `preset` (0: none), to
// `numbers` in the layout: with its placement and frame when
// koch-render would draw it there, else with a scale of 0, to be placed
// by the engine, and the 800 x 600 picture as the one to place it in.
void append_curve(std::vector<double>& numbers, const curve& c, int preset);
