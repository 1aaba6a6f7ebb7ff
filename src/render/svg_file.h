// One stage as SVG: paths through the leaf end points, split into
// pieces that every SVG reader takes.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

#include "curve/curve.h"


// Points per path element, each path starting where the last ended.
// libxml2 (2.9), which xmllint, ImageMagick and many SVG tools parse with,
// stops with "Huge input lookup" once it has read 10 MB past the last
// point where it could drop what it had parsed; it gets such a chance
// now and then between two elements. Paths of about 20 KB give it
// hundreds of chances in every 10 MB, where 50,000 points (2 MB) failed.
constexpr int svg_path_points = 500;

// Writes stage `depth` of c to `path`: curve point 0 and every leaf end
// in pixel coordinates before rounding, shortest round-trip decimals,
// yellow on a black 800 x 600 background. Throws a failure.
void write_stage_svg(const std::string& path, const curve& c, int depth);

// Opens `path` for an SVG, and closes it once written; each throws the
// I/O failure that stopped it, named by the system's error.
void svg_open(std::ofstream& svg, const std::string& path);
void svg_close(std::ofstream& svg);

// The SVG's head for a width x height picture, its black background and
// the group that holds the yellow paths; and its end.
void svg_begin(std::ostream& svg, int width, int height);
void svg_end(std::ostream& svg);

// A polyline written as path elements of at most svg_path_points points,
// "M first L next next ...", absolute pixel coordinates as the shortest
// decimals that read back as the same doubles.
class svg_paths {
public:
    explicit svg_paths(std::ostream& svg) : svg_(svg) {}
    void move(double x, double y);  // starts a new polyline
    void line(double x, double y);  // continues it
    void finish();                  // writes what is left

private:
    std::ostream& svg_;
    std::string text_;        // written out in pieces of about 64 KB
    int count_ = 0;           // points in the path being written
    double last_x_ = 0, last_y_ = 0;
};
