// One stage as SVG: paths through the leaf end points, split into
// pieces that every SVG reader takes.
#pragma once

#include <string>

constexpr double svg_segments_max = 2e6;  // beyond, the file is too big to be of use

// Points per path element, each path starting where the last ended.
// libxml2 (2.9), which xmllint, ImageMagick and many SVG tools parse with,
// stops with "Huge input lookup" once it has read 10 MB past the last
// point where it could drop what it had parsed; it gets such a chance
// now and then between two elements. Paths of about 20 KB give it
// hundreds of chances in every 10 MB, where 50,000 points (2 MB) failed.
constexpr int svg_path_points = 500;

// Writes stage `depth` of the curve in the state to `path`: curve point
// 0 and every leaf end in pixel coordinates before rounding, shortest
// round-trip decimals, yellow on a black 800 x 600 background. Throws a
// failure.
void write_stage_svg(const std::string& path, int depth);
