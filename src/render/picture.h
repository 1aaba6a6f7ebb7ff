// A stage of the curve as the viewer draws it, without GL: the walk
// over the stage's points with its guards, the pixels of the drawing
// area, and the placement that fits a curve into the picture.
#pragma once

#include <string>
#include <vector>

#include "curve/raster.h"
#include "curve/walk.h"
#include "render/failure.h"
#include "render/progress.h"

constexpr int picture_width = area_xmax + 1;   // the drawing area, 800 x 600
constexpr int picture_height = area_ymax + 1;

// One byte per pixel of the drawing area, rows from the top: 1 where the
// curve is, 0 elsewhere.
using picture = std::vector<unsigned char>;

// How far from pixel (0, 0) a curve point may map, in pixels. Keeps the
// mapping's double-to-int conversion far inside int, and bounds the
// length of a line that the rasterizer steps through point by point.
constexpr double reach = 1e6;

// The deepest job a stage may be. The fuzzing build lowers it, so that
// every run it tries ends within a second.
#ifndef KOCH_LEAVES_MAX
#define KOCH_LEAVES_MAX 1e8
#endif
constexpr double leaves_max = KOCH_LEAVES_MAX;
constexpr int depth_max = 29;        // the walk's level arrays

// Leaf segments of a stage: segments to the power of depth. Exact while
// below 2^53, which covers every limit it is compared with.
double leaves_at(int segments, int depth);

// The curve units that map within `reach` under ixc, iyc, scale (> 0).
struct reach_box {
    double xlo, xhi, ylo, yhi;
};
reach_box reach_of_placement();

// Throws the usage failure for curve point (x, y) beyond `reach`, or not
// a number at all; kept out of line so that the walk's loop stays small.
[[noreturn]] void refuse_beyond_reach(double x, double y);

// Walks stage nn after start_walk(): calls leaf(x, y) with the end point
// of each leaf, curve units, in walk order. Throws a usage failure when
// curve point 0 or a leaf end maps beyond `reach`; counts progress.
//
// The library's walk goes over the leaves' parents, one level up, and
// each parent's leaves are its children 0 .. br - 1 in a plain loop: the
// same child computation in the same order, so the same points, without
// the walk's climbing between every two leaves.
template <class Leaf>
void walk_checked(Leaf&& leaf)
{
    const reach_box box = reach_of_placement();
    const auto within = [&box](double x, double y) {
        return x >= box.xlo && x <= box.xhi && y >= box.ylo && y <= box.yhi;
    };
    if (!within(xa[0], ya[0]))
        refuse_beyond_reach(xa[0], ya[0]);
    const int depth = nn;
    const auto put = [&](double x, double y) {
        if (!within(x, y))
            refuse_beyond_reach(x, y);
        leaf(x, y);
    };
    if (depth == 0) {
        put(xb[0], yb[0]);
        progress_add(1);
        return;
    }
    long count = 0;
    nn = depth - 1;
    walk([&] {
        for (int i = 0; i < br; ++i) {
            child(depth, i);
            put(xb[depth], yb[depth]);
        }
        count += br;
        if (count >= progress_every) {
            progress_add(count);
            count = 0;
        }
    });
    nn = depth;
    progress_add(count);
}

// Draws stage `depth` of the curve in the state into `pic` exactly as
// the viewer's pass does: from the pen, one line per leaf through the
// same mapping, rejection and rasterizer.
void draw_stage(int depth, picture& pic);

// The box around curve point 0 and every leaf end of a stage.
struct bounds {
    double xmin, xmax, ymin, ymax;
};
bounds stage_bounds(int depth);

constexpr int fit_margin = 16;  // pixels left free on each side by a fit,
                                // as the presets leave at 768 pixels wide

// Sets ixc, iyc and scale so that `box` fits the picture, centred, with
// fit_margin pixels to spare; throws a usage failure if it cannot.
void fit_placement(const bounds& box);
