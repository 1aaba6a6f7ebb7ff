// One stage as SVG: a single polyline through the leaf end points.
#pragma once

#include <string>

constexpr double svg_segments_max = 2e6;  // beyond, the file is too big to be of use

// Writes stage `depth` of the curve in the state to `path`: curve point
// 0 and every leaf end in pixel coordinates before rounding, shortest
// round-trip decimals, yellow on a black 800 x 600 background. Throws a
// failure.
void write_stage_svg(const std::string& path, int depth);
