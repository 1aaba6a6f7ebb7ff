// The view engine: any generalised Koch curve drawn in any window of the
// plane, at any magnification. It takes plain values and owns no state,
// no GL and no files, so it runs anywhere: koch-render, a test, a Web
// Worker. Coarse levels are carried in extended precision, fine levels in
// doubles in the view's own frame; parts whose region misses the picture
// are cut before they are expanded.
//
// Threads: what draws or traces takes a thread count, 0 for every core
// (one in a WebAssembly build without threads). Several threads split a
// picture into bands of rows, each band drawn by a
// descent of its own that cuts the parts missing its rows and lights
// only its rows, so no two threads write the same pixel and the picture
// is the one-thread picture, pixel for pixel. Thread count 1 is one
// descent of the whole picture.
//
// Errors: nothing throws. Every call that takes a view returns "" or
// one line naming why the view cannot be drawn, its results in the
// caller's arguments; a frame stopped by its work bound is not an
// error, but reported in stats.complete.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "curve/curve.h"
#include "curve/drawing.h"
#include "curve/limits.h"
#include "curve/palette.h"

namespace zoom {

// The curve value shared with koch-render and the page (curve/curve.h).
using ::curve;
using ::point;

constexpr int depth_pixel = -1;  // expand every part down to one pixel

// What to show. Centre and zoom are decimal text so that every digit
// counts; an empty centre is the curve point at the middle of the
// curve's frame under its placement. At zoom 1 the picture shows the
// frame resized to fit it, centred.
struct view {
    int width = 800, height = 600;    // pixels, 1 .. poster_size_max each
    std::string center_x, center_y;  // curve units
    std::string zoom = "1";           // pixels per unit = zoom * scale * min(W/frame W, H/frame H)
    int depth = depth_pixel;          // stage 0 .. depth_max, or depth_pixel
    double rotate = 0;                // degrees, counterclockwise about the centre; any finite number
};

// Why the view cannot be drawn ("" when it can): a bad size, centre,
// zoom, depth or rotation, or depth_pixel with a generator that does not contract.
// One line, naming the problem.
std::string check_view(const curve& c, const view& v);

// A frame's figures. With bands, parts is the work done: the sum of the
// parts each band's descent visited (a part near a band's edge is
// visited by both bands, and a band takes the short way below parts
// wholly inside its own rows, not the picture's), so it depends on the
// number of bands; lit and complete do not.
struct stats {
    std::int64_t parts = 0;   // parts visited (expanded or drawn)
    std::int64_t lit = 0;     // pixels lit
    int deepest = 0;          // deepest level reached
    bool complete = true;     // false when stopped by the work bound
};

// One picture of the view into `out`, made the view's size for `col`
// (all of it at once: a poster is drawn a band at a time, draw_band):
// the pixels the curve lights and, where `col` has more than one colour,
// the t of the part drawn last on each (the middle of its interval of
// the curve's parameter, curve/copies.h), or rather its palette
// position where `col` lays the palette out otherwise than once along
// the curve: frac(cycles t), t worked out exactly enough for any zoom,
// or its place in the view's span (curve/palette.h). The work bound max_parts (0:
// none) holds for the frame's parts as counted above: a frame that needs
// more is stopped with stats.complete false, one that needs no more is
// complete. The bands of a stopped frame see that the bound is passed
// within shared_budget::budget_step parts each (zoom/band.h), so its
// stats.parts may pass the bound by that much a thread.
std::string draw_view(const curve& c, const view& v, const colouring& col, drawing& out, stats& st,
                      std::int64_t max_parts = 0, int threads = 0);

// A view made ready to draw (zoom/plan.h): checked, the curve placed in
// the view's frame. The page's workers draw a frame in bands, each from
// the one plan of the frame.
struct plan;
std::string plan_view(const curve& c, const view& v, plan& p);

// The plan of the view drawn `sampling` times larger: a picture
// sampling * width by sampling * height whose square blocks of pixels
// tile the view's pixels (zoom/plan.h).
std::string plan_sampled_view(const curve& c, const view& v, int sampling, plan& p);

// Rows top .. bottom - 1 of the planned picture, on one thread, into
// `out`, made width x (bottom - top) for `col`. With a span over the
// view, a band holds each lit pixel's t less one t of the view, the same
// for every band: spread_over_view (curve/drawing.h) of the whole
// frame's gives the picture's positions. The bands' pixels are
// the frame's; stats as of a band. A band that is empty or beyond the
// picture is refused.
std::string draw_band(const plan& p, int top, int bottom, const colouring& col, drawing& out, stats& st,
                      std::int64_t max_parts = 0);

// The same drawing as line segments in the view's pixel coordinates
// (x right, y down, pixel centres on whole numbers), in curve order,
// clipped near the picture, each with its t where `col` has more than
// one colour (else t = 0, not worked out). A one-pixel part is a
// segment from its start to its end. On several threads, the small
// parts are expanded side by side and their segments handed on in curve
// order, all on the calling thread: the same segments in the same
// order, and the same stats, as on one thread (but for a trace stopped
// by a bound or by *stop).
using segment_sink = std::function<void(double x0, double y0, double x1, double y1, double t)>;
// A trace ends, incomplete, soon after *stop (when given) turns true:
// the sink may set it. It ends as well once more than max_segments
// segments (0: no bound) have been traced, by all threads together: the
// sink then has had more than max_segments (in curve order, though on
// several threads not all of the first ones). On one thread it has had
// max_segments + 1. On n threads the segments
// traced, all handed to the sink and all that is ever kept on their way
// to it, are at most max_segments + (n + 1) * shared_budget::budget_step
// (zoom/band.h): a trace's memory is bounded by max_segments, not by its
// view. With palette cycles, t is the palette position, as in a
// picture; a span over the view is refused: it needs the whole picture.
std::string trace_view(const curve& c, const view& v, const colouring& col, const segment_sink& sink, stats& st,
                       std::int64_t max_parts = 0, int threads = 0, const std::atomic<bool>* stop = nullptr,
                       std::int64_t max_segments = 0);

// The view's centre in curve units, to a double's precision: the centre
// given, or the default one. Expects a view that check_view passes.
void view_centre(const curve& c, const view& v, double& x, double& y);

// The point of the curve (its limit, where it contracts) nearest to
// (x, y), curve units, to about 1e-15 of the curve's size, into nx, ny;
// or why not: the curve has no limit or is not one that can be drawn.
std::string nearest_point(const curve& c, double x, double y, double& nx, double& ny);

}  // namespace zoom
