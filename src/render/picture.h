// A stage of a curve as the viewer draws it, without GL and without the
// viewer's state: the walk over the stage's points with its guards, and
// the pixels of the drawing area. Throws a failure (failure.h).
#pragma once

#include <string>
#include <vector>

#include "curve/curve.h"
#include "curve/fit.h"
#include "curve/limits.h"
#include "curve/palette.h"
#include "curve/raster.h"
#include "curve/stage.h"
#include "render/failure.h"

// One byte per pixel, rows from the top: 1 where the curve is, 0
// elsewhere. A stage's picture is the drawing area, 800 x 600.
using picture = std::vector<unsigned char>;
static_assert(picture_width == area_xmax + 1 && picture_height == area_ymax + 1);

// The curve units that map within `reach` under c's placement (scale > 0).
struct reach_box {
    double xlo, xhi, ylo, yhi;
    bool holds(double x, double y) const { return x >= xlo && x <= xhi && y >= ylo && y <= yhi; }
};
reach_box reach_of(const curve& c);

// Throws the usage failure for curve point (x, y) beyond `reach`, or not
// a number at all; kept out of line so that the walk's loop stays small.
[[noreturn]] void refuse_beyond_reach(double x, double y);

// Walks stage `depth` of c: calls leaf(x, y) with the end point of each
// leaf, curve units, in curve order. Throws a usage failure when curve
// point 0 or a leaf end maps beyond `reach`.
template <class Leaf>
void walk_checked(const curve& c, int depth, Leaf&& leaf, const leaf_progress& progress = {})
{
    const reach_box box = reach_of(c);
    const point first = figure_of(c).front();
    if (!box.holds(first.x, first.y))
        refuse_beyond_reach(first.x, first.y);
    long count = 0;
    walk_stage(c, depth, [&](double x, double y) {
        if (!box.holds(x, y))
            refuse_beyond_reach(x, y);
        leaf(x, y);
        if (++count == progress_every && progress) {
            progress(count);
            count = 0;
        }
    });
    if (progress)
        progress(count);
}

// Draws stage `depth` of c into `pic` exactly as the viewer's pass does:
// from the pen, one line per leaf through the same mapping, rejection
// and rasterizer.
void draw_stage(const curve& c, int depth, picture& pic, const leaf_progress& progress = {});

// Three bytes a pixel, red, green and blue, rows from the top.
using rgb_picture = std::vector<unsigned char>;

// The same stage in colour: the pixels of draw_stage, each leaf's line
// in the colour at the middle of its interval of t, the leaf drawn last
// winning a pixel (also its first pixel, where the one before ended), on
// the background.
void draw_stage_colours(const curve& c, int depth, const colouring& col, rgb_picture& pic,
                        const leaf_progress& progress = {});
