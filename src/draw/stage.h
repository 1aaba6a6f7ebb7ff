// A stage of a curve as the viewer draws it, without GL and without the
// viewer's state: the walk over the stage's points with its guards, and
// the pixels of the drawing area. Shared by koch-render and the page.
//
// Errors: nothing throws. What can fail returns "" or one line saying
// why, and stops there.
#pragma once

#include <string>

#include "curve/curve.h"
#include "curve/drawing.h"
#include "curve/fit.h"
#include "curve/limits.h"
#include "curve/raster.h"
#include "curve/stage.h"

static_assert(picture_width == area_xmax + 1 && picture_height == area_ymax + 1);

// The curve units that map within `reach` under c's placement (scale > 0).
struct reach_box {
    double xlo, xhi, ylo, yhi;
    bool holds(double x, double y) const { return x >= xlo && x <= xhi && y >= ylo && y <= yhi; }
};
reach_box reach_of(const curve& c);

// Why curve point (x, y) cannot be drawn: beyond `reach`, or not a
// number at all.
std::string beyond_reach(double x, double y);

// Walks stage `depth` of c as walk_stage does (leaf(x, y) or leaf(x, y,
// t) with the end point of each leaf, curve units, in curve order).
// Returns "" or why not, having stopped, when curve point 0 or a leaf
// end maps beyond `reach`.
template <class Leaf>
std::string walk_checked(const curve& c, int depth, Leaf&& leaf, const leaf_progress& progress = {})
{
    const reach_box box = reach_of(c);
    const point first = figure_of(c).front();
    if (!box.holds(first.x, first.y))
        return beyond_reach(first.x, first.y);
    long count = 0;
    double bad_x = 0, bad_y = 0;
    // One leaf: held to the box, handed on by `call`, counted.
    const auto step = [&](double x, double y, const auto& call) {
        if (!box.holds(x, y)) {
            bad_x = x;
            bad_y = y;
            return false;
        }
        call();
        if (++count == progress_every && progress) {
            progress(count);
            count = 0;
        }
        return true;
    };
    bool walked;
    if constexpr (std::is_invocable_v<Leaf&, double, double, double>)
        walked = walk_stage(c, depth,
                            [&](double x, double y, double t) { return step(x, y, [&] { leaf(x, y, t); }); });
    else
        walked = walk_stage(c, depth, [&](double x, double y) { return step(x, y, [&] { leaf(x, y); }); });
    if (progress)
        progress(count);
    return walked ? "" : beyond_reach(bad_x, bad_y);
}

// Draws stage `depth` of c into `out` (made the drawing area's size for
// `col`) exactly as the viewer's pass does: from the pen, one line per
// leaf through the same mapping, rejection and rasterizer. Where `out`
// keeps t, each leaf's line has the t of the middle of its interval, the
// leaf drawn last winning a pixel (also its first pixel, where the one
// before ended), and the pen's first pixel t = 0.
std::string draw_stage(const curve& c, int depth, const colouring& col, drawing& out,
                       const leaf_progress& progress = {});
