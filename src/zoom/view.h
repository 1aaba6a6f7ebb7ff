// The view engine: any generalised Koch curve drawn in any window of the
// plane, at any magnification. It takes plain values and owns no state,
// no GL and no files, so it runs anywhere: koch-render, a test, a Web
// Worker. Coarse levels are carried in extended precision, fine levels in
// doubles in the view's own frame; parts whose region misses the picture
// are cut before they are expanded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zoom {

struct point {
    double x, y;  // curve units, y up
};

// A curve: its generator (2 to 32 points) and its placement at zoom 1 in
// an 800 x 600 picture, as the viewer's ixc, iyc and scale.
struct curve {
    std::vector<point> points;
    double ox = 16, oy = 400;  // pixel of curve point (0, 0), y down
    double scale = 768;        // pixels per curve unit
};

// Preset k (1 .. 8) as a curve, from the viewer's table.
curve preset_curve(int k);

// An own generator placed as koch-render places it: stage `depth` (at
// most 2000000 leaves) centred in 800 x 600 with 16 pixels to spare.
// Returns "" or, when it cannot be fitted, why.
std::string fit_curve(curve& c, int depth);

// The stage koch-render draws of an own generator by default: the
// deepest with at most 2000000 leaf segments.
int default_depth(int segments);

constexpr int depth_pixel = -1;  // expand every part down to one pixel

// What to show. Centre and zoom are decimal text so that every digit
// counts; an empty centre is the curve point at the picture's middle
// under the curve's placement.
struct view {
    int width = 800, height = 600;    // pixels, 1 .. 8192 each
    std::string center_x, center_y;  // curve units
    std::string zoom = "1";           // pixels per unit = zoom * scale * min(W/800, H/600)
    int depth = depth_pixel;          // stage 0 .. 29, or depth_pixel
};

constexpr int size_max = 8192;
constexpr int center_digits_max = 120;  // significant digits of a centre coordinate
extern const char* const zoom_max_text;  // the largest zoom drawn exactly, "1e120"

// Why the view cannot be drawn ("" when it can): a bad size, centre,
// zoom or depth, or depth_pixel with a generator that does not contract.
// One line, naming the problem.
std::string check_view(const curve& c, const view& v);

struct stats {
    std::int64_t parts = 0;   // parts visited (expanded or drawn)
    std::int64_t lit = 0;     // pixels lit
    int deepest = 0;          // deepest level reached
    bool complete = true;     // false when stopped by the work bound
};

// One picture: width * height bytes, rows from the top, 1 where the
// curve is. Expects check_view(c, v) == "". Stops after max_parts parts
// (0: no bound) with stats.complete false.
stats draw_view(const curve& c, const view& v, std::vector<std::uint8_t>& pic,
                std::int64_t max_parts = 0);

// The same drawing as line segments in the view's pixel coordinates
// (x right, y down, pixel centres on whole numbers), in curve order,
// clipped near the picture. A one-pixel part is a segment from its start
// to its end.
using segment_sink = std::function<void(double x0, double y0, double x1, double y1)>;
stats trace_view(const curve& c, const view& v, const segment_sink& sink,
                 std::int64_t max_parts = 0);

}  // namespace zoom
