// What the page's worker calls: a handful of C functions over the same
// curve code as the desktop viewer and koch-render. The caller owns
// every buffer.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/limits.h"
#include "curve/state.h"
#include "render/picture.h"
#include "zoom/view.h"

namespace {

picture stage_pixels;  // the last stage drawn; kept to reuse its memory

// The explorer's curve and what the last call had to say.
curve shown_curve = preset_curve(1);
std::string last_error;              // "" or why the last call failed
std::vector<double> curve_numbers;   // ox, oy, scale, points, then x, y of each
std::vector<double> segments;        // x0, y0, x1, y1 of each traced segment

const char* result(std::string why)
{
    last_error = std::move(why);
    return last_error.c_str();
}

zoom::view view_of(int width, int height, const char* cx, const char* cy, const char* zoom_text,
                   int depth)
{
    zoom::view v;
    v.width = width;
    v.height = height;
    v.center_x = cx;
    v.center_y = cy;
    v.zoom = zoom_text;
    v.depth = depth;
    return v;
}

}  // namespace

extern "C" {

// The limits that the page holds its input to, koch-render's own, as
// numbers: points_min, points_max, depth_max, size_max, the characters
// of a decimal, zoom_min, zoom_max, svg_segments_max, leaves_max,
// leaves_default, picture_width, picture_height.
EMSCRIPTEN_KEEPALIVE const double* koch_limits()
{
    static const double limits[] = {points_min, points_max, depth_max, size_max,
                                    static_cast<double>(decimal_text_max), zoom_min, zoom_max,
                                    svg_segments_max, leaves_max, leaves_default,
                                    picture_width, picture_height};
    return limits;
}

// Deepest stage of preset k (1 .. 8), or 0 for any other k.
EMSCRIPTEN_KEEPALIVE int koch_preset_depth(int k)
{
    return k >= 1 && k <= 8 ? presets[k - 1].nmax : 0;
}

// Writes stage `depth` of preset k into `out`, 800 x 600 bytes, rows
// from the top, 1 where the curve is: the pixels of `koch-render -p k
// -d depth`. Returns 0, or -1 for a preset or depth out of range.
EMSCRIPTEN_KEEPALIVE int koch_preset_stage(int k, int depth, unsigned char* out)
{
    if (k < 1 || k > 8 || depth < 0 || depth > presets[k - 1].nmax)
        return -1;
    draw_stage(preset_curve(k), depth, stage_pixels);
    std::copy(stage_pixels.begin(), stage_pixels.end(), out);
    return 0;
}

// Makes preset k (1 .. 8) the explorer's curve. Returns "" or why not.
EMSCRIPTEN_KEEPALIVE const char* koch_use_preset(int k)
{
    if (k < 1 || k > 8)
        return result("the preset is not 1 to 8");
    shown_curve = preset_curve(k);
    return result("");
}

// Makes the generator of n points (x, y pairs in `xy`) the explorer's
// curve, placed as koch-render places it at its default stage. Returns
// "" or why it cannot be used.
EMSCRIPTEN_KEEPALIVE const char* koch_use_generator(int n, const double* xy)
{
    if (n < points_min || n > points_max)
        return result("the generator needs " + std::to_string(points_min) + " to " + std::to_string(points_max) +
                      " points");
    curve c;
    for (int i = 0; i < n; ++i)
        c.points.push_back({xy[2 * i], xy[2 * i + 1]});
    if (std::string why = fit_curve(c, default_depth(n - 1)); !why.empty())
        return result(why);
    shown_curve = c;
    return result("");
}

// The explorer's curve as numbers: ox, oy, scale, n, then n x, y pairs.
EMSCRIPTEN_KEEPALIVE const double* koch_curve_numbers()
{
    curve_numbers = {shown_curve.ox, shown_curve.oy, shown_curve.scale,
                     static_cast<double>(shown_curve.points.size())};
    for (const point& q : shown_curve.points) {
        curve_numbers.push_back(q.x);
        curve_numbers.push_back(q.y);
    }
    return curve_numbers.data();
}

// Why the view of the explorer's curve cannot be drawn, or "".
EMSCRIPTEN_KEEPALIVE const char* koch_check_view(int width, int height, const char* cx, const char* cy,
                                                  const char* zoom_text, int depth)
{
    return result(zoom::check_view(shown_curve, view_of(width, height, cx, cy, zoom_text, depth)));
}

// Draws a checked view into `out`, width x height bytes, 1 where the
// curve is, stopping after max_parts parts (0: no bound). Returns 1 when
// complete, 0 when stopped early.
EMSCRIPTEN_KEEPALIVE int koch_draw_view(int width, int height, const char* cx, const char* cy,
                                        const char* zoom_text, int depth, double max_parts,
                                        std::uint8_t* out)
{
    std::vector<std::uint8_t> pic;
    const zoom::stats s = zoom::draw_view(shown_curve, view_of(width, height, cx, cy, zoom_text, depth), pic,
                                          static_cast<std::int64_t>(max_parts));
    std::copy(pic.begin(), pic.end(), out);
    return s.complete ? 1 : 0;
}

// Traces a checked view as line segments in pixel coordinates, at most
// `limit` of them. Returns how many (their numbers are at
// koch_segments()), or -1 when there are more than `limit`.
EMSCRIPTEN_KEEPALIVE int koch_trace_view(int width, int height, const char* cx, const char* cy,
                                         const char* zoom_text, int depth, int limit)
{
    segments.clear();
    bool over = false;
    zoom::trace_view(shown_curve, view_of(width, height, cx, cy, zoom_text, depth),
                     [&](double x0, double y0, double x1, double y1) {
                         if (segments.size() / 4 >= static_cast<std::size_t>(limit)) {
                             over = true;
                             return;
                         }
                         segments.insert(segments.end(), {x0, y0, x1, y1});
                     });
    return over ? -1 : static_cast<int>(segments.size() / 4);
}

EMSCRIPTEN_KEEPALIVE const double* koch_segments()
{
    return segments.data();
}

}  // extern "C"
