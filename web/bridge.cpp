// What the page's worker calls: a handful of C functions over the same
// curve code as the desktop viewer and koch-render. The curve comes
// with each call, as a value; the caller owns every buffer, and text
// answers stay readable until the next call.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/copies.h"
#include "curve/limits.h"
#include "curve/named.h"
#include "curve/palette.h"
#include "curve/presets.h"
#include "draw/stage.h"
#include "draw/svg.h"
#include "zoom/plan.h"
#include "zoom/view.h"

namespace {

drawing stage_pixels;  // the last stage drawn; kept to reuse its memory
drawing band_pixels;   // the last band drawn, the same

// The text of the last answer: an SVG, or why a call failed. Kept until
// the next call so that the caller can read it.
std::string answer;
std::vector<double> preset_numbers;  // ox, oy, scale, n, then x, y of each

const char* result(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

// A curve as the caller gives it: numbers[0] = n points, placed by
// numbers[1 .. 3] (ox, oy, scale), then x, y of each point, the flag of
// each of the n - 1 segments (0 plain, 1 mirrored, 2 reversed, 3 both),
// the number m of initiator points (0: none) and x, y of each. Reads
// all but the placement; returns "" or why not.
std::string shape_of(const double* numbers, curve& c)
{
    const double n = numbers[0];
    if (!(n >= points_min && n <= points_max))
        return "a generator needs " + std::to_string(points_min) + " to " + std::to_string(points_max) + " points";
    const int count = static_cast<int>(n);
    c.points.clear();
    for (int i = 0; i < count; ++i)
        c.points.push_back({numbers[4 + 2 * i], numbers[5 + 2 * i]});
    const double* flags = numbers + 4 + 2 * count;
    c.flags.clear();
    for (int i = 0; i + 1 < count; ++i) {
        if (!(flags[i] >= 0 && flags[i] <= 3))
            return "a flag is not one of p, r, m, b";
        c.flags += "pmrb"[static_cast<int>(flags[i])];
    }
    const double m = flags[count - 1];
    if (!(m == 0 || (m >= 2 && m <= static_cast<double>(initiator_points_max))))
        return "an initiator needs 2 to " + std::to_string(initiator_points_max) + " points";
    c.initiator.clear();
    for (int i = 0; i < static_cast<int>(m); ++i)
        c.initiator.push_back({flags[count + 2 * i], flags[count + 1 + 2 * i]});
    return check_shape(c);
}

// The curve in `numbers` (see shape_of) for a view of `depth`, which
// must be a stage that koch-render draws. A scale of 0 asks for the
// placement that koch-render gives an own generator in a view of
// `depth`: by that stage, or by its default stage at depth pixel; it is
// written back. Returns "" or why not.
std::string curve_of(double* numbers, int depth, curve& c)
{
    if (std::string why = shape_of(numbers, c); !why.empty())
        return why;
    if (depth != zoom::depth_pixel)  // koch-render's one rule, placed or not
        if (std::string why = check_stage(c, depth); !why.empty())
            return why;
    if (numbers[3] != 0) {
        c.ox = numbers[1];
        c.oy = numbers[2];
        c.scale = numbers[3];
        return "";
    }
    const int stage = depth == zoom::depth_pixel ? curve_default_depth(c) : depth;
    if (std::string why = fit_curve(c, stage); !why.empty())
        return why;
    numbers[1] = c.ox;
    numbers[2] = c.oy;
    numbers[3] = c.scale;
    return "";
}

// The page's colours, "LINE;BACKGROUND;PALETTE" as koch-render's --color,
// --background and --palette take them, each part empty for the default
// ("" for yellow on black). Returns "" or why not.
std::string colouring_of(const char* text, colouring& col)
{
    const std::string s = text;
    const std::size_t a = s.find(';'), b = a == std::string::npos ? a : s.find(';', a + 1);
    if (s.empty())
        return "";
    if (b == std::string::npos)
        return "the colours are not LINE;BACKGROUND;PALETTE";
    const std::string line = s.substr(0, a), background = s.substr(a + 1, b - a - 1), palette = s.substr(b + 1);
    if (!line.empty())
        if (std::string why = read_colour(line, col.stops[0]); !why.empty())
            return "line colour: " + why;
    if (!background.empty())
        if (std::string why = read_colour(background, col.background); !why.empty())
            return "background: " + why;
    if (!palette.empty())
        if (std::string why = read_palette(palette, col.stops); !why.empty())
            return "palette: " + why;
    return "";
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

// The plan of the frame being drawn, and what it was made for: a frame
// comes in bands, and a worker plans it once for all the bands it draws.
struct frame_plan {
    curve c;
    zoom::view v;
    zoom::plan p;
    bool made = false;
} last_plan;

bool same_frame(const curve& c, const zoom::view& v)
{
    const curve& d = last_plan.c;
    const zoom::view& w = last_plan.v;
    return last_plan.made && c.points == d.points && c.flags == d.flags && c.initiator == d.initiator &&
           c.ox == d.ox && c.oy == d.oy && c.scale == d.scale && v.width == w.width && v.height == w.height &&
           v.center_x == w.center_x && v.center_y == w.center_y && v.zoom == w.zoom && v.depth == w.depth;
}

// Rows top .. bottom - 1 of the view into band_pixels, from the frame's
// plan.
std::string band_of(const curve& c, const zoom::view& v, int top, int bottom, const colouring& col,
                    std::int64_t max_parts, zoom::stats& st)
{
    if (!same_frame(c, v)) {
        last_plan.made = false;
        if (std::string why = zoom::plan_view(c, v, last_plan.p); !why.empty())
            return why;
        last_plan.c = c;
        last_plan.v = v;
        last_plan.made = true;
    }
    return zoom::draw_band(last_plan.p, top, bottom, col, band_pixels, st, max_parts);
}

}  // namespace

extern "C" {

// The limits that the page holds its input to, koch-render's own, as
// numbers: points_min, points_max, depth_max, size_max, the characters
// of a decimal, zoom_min, zoom_max, svg_segments_max, leaves_max,
// leaves_default, picture_width, picture_height, initiator_points_max,
// view_parts_max.
EMSCRIPTEN_KEEPALIVE const double* koch_limits()
{
    static const double limits[] = {points_min, points_max, depth_max, size_max,
                                    static_cast<double>(decimal_text_max), zoom_min, zoom_max,
                                    svg_segments_max, leaves_max, leaves_default,
                                    picture_width, picture_height,
                                    static_cast<double>(initiator_points_max),
                                    static_cast<double>(view_parts_max)};
    return limits;
}

// Deepest stage of preset k (is_preset(k)), or 0 for any other k.
EMSCRIPTEN_KEEPALIVE int koch_preset_depth(int k)
{
    return is_preset(k) ? presets[k - 1].nmax : 0;
}

// Writes stage `depth` of preset k into `out`, 800 x 600 bytes, rows
// from the top, 1 where the curve is: the pixels of `koch-render -p k
// -d depth`. Returns 0, or -1 for a preset or depth out of range.
EMSCRIPTEN_KEEPALIVE int koch_preset_stage(int k, int depth, unsigned char* out)
{
    if (!is_preset(k) || depth < 0 || depth > presets[k - 1].nmax)
        return -1;
    if (!draw_stage(preset_curve(k), depth, colouring{}, stage_pixels).empty())
        return -1;
    std::copy(stage_pixels.lit.begin(), stage_pixels.lit.end(), out);
    return 0;
}

// The named curves, one per line: name, a tab, a few words.
EMSCRIPTEN_KEEPALIVE const char* koch_named_curves()
{
    std::string list;
    for (const named_curve& n : named_curves())
        list += n.name + "\t" + n.about + "\n";
    return result(list);
}

// Named curve i (from 0, in the order of koch_named_curves) as numbers:
// n, then n x, y pairs, the n - 1 flags (as curve_of takes them), m and
// m x, y pairs of its initiator; null for any other i.
EMSCRIPTEN_KEEPALIVE const double* koch_named_curve(int i)
{
    if (i < 0 || i >= static_cast<int>(named_curves().size()))
        return nullptr;
    const curve& c = named_curves()[static_cast<std::size_t>(i)].c;
    preset_numbers = {static_cast<double>(c.points.size())};
    for (const point& q : c.points)
        preset_numbers.insert(preset_numbers.end(), {q.x, q.y});
    for (const char f : c.flags)
        preset_numbers.push_back(flag_bits(f));
    preset_numbers.push_back(static_cast<double>(c.initiator.size()));
    for (const point& q : c.initiator)
        preset_numbers.insert(preset_numbers.end(), {q.x, q.y});
    return preset_numbers.data();
}

// Preset k (is_preset(k)) as the numbers of a curve: ox, oy, scale, n, then
// n x, y pairs; null for any other k.
EMSCRIPTEN_KEEPALIVE const double* koch_preset_curve(int k)
{
    if (!is_preset(k))
        return nullptr;
    const curve c = preset_curve(k);
    preset_numbers = {c.ox, c.oy, c.scale, static_cast<double>(c.points.size())};
    for (const point& q : c.points) {
        preset_numbers.push_back(q.x);
        preset_numbers.push_back(q.y);
    }
    return preset_numbers.data();
}

// Rows top .. bottom - 1 of one frame of the explorer, a band of it or
// all of it: the view of the curve in `numbers` (see curve_of; its
// placement written back when asked for) checked and drawn with one plan
// into `rgba`, width x (bottom - top) x 4 bytes, yellow on opaque black
// or in `colours` (see colouring_of), stopping after max_parts parts (0:
// no bound). The bands of a frame put together are the frame. stats gets
// complete (1 or 0), parts, lit pixels and the curve's similarity
// dimension (NaN when it does not contract). Returns "" or why the view
// cannot be drawn, `rgba` untouched then.
EMSCRIPTEN_KEEPALIVE const char* koch_frame(double* numbers, int width, int height, const char* cx,
                                            const char* cy, const char* zoom_text, int depth, const char* colours,
                                            int top, int bottom, double max_parts, std::uint8_t* rgba,
                                            double* stats)
{
    curve c;
    if (std::string why = curve_of(numbers, depth, c); !why.empty())
        return result(why);
    colouring col;
    if (std::string why = colouring_of(colours, col); !why.empty())
        return result(why);
    zoom::stats st;
    if (std::string why = band_of(c, view_of(width, height, cx, cy, zoom_text, depth), top, bottom, col,
                                  static_cast<std::int64_t>(max_parts), st);
        !why.empty())
        return result(why);
    paint_pixels(band_pixels, col, 4, rgba);
    stats[0] = st.complete ? 1 : 0;
    stats[1] = static_cast<double>(st.parts);
    stats[2] = static_cast<double>(st.lit);
    stats[3] = similarity_dimension(c);
    return result("");
}

// The view as koch-render's SVG file: sets size[0] to 1 and size[1] to
// the text's bytes and returns the text; or sets size[0] to 0 and
// returns why there is none (a view that cannot be drawn, more than
// svg_segments_max segments or view_parts_max parts).
EMSCRIPTEN_KEEPALIVE const char* koch_view_svg(double* numbers, int width, int height, const char* cx,
                                               const char* cy, const char* zoom_text, int depth, const char* colours,
                                               double* size)
{
    size[0] = 0;
    curve c;
    if (std::string why = curve_of(numbers, depth, c); !why.empty())
        return result(why);
    colouring col;
    if (std::string why = colouring_of(colours, col); !why.empty())
        return result(why);
    const zoom::view v = view_of(width, height, cx, cy, zoom_text, depth);
    if (std::string why = zoom::check_view(c, v); !why.empty())
        return result(why);
    answer.clear();  // its memory for the text
    std::ostringstream svg;
    if (std::string why = write_view_svg(svg, c, v, {}, col); !why.empty())
        return result(why);
    result(std::move(svg).str());
    size[0] = 1;
    size[1] = static_cast<double>(answer.size());
    return answer.c_str();
}

// Whether stage `depth` of the curve in `numbers` (see shape_of; its
// placement is not read) can be drawn: "", or why not, as koch_frame
// and koch-render would refuse it. Quick: no stage is walked.
EMSCRIPTEN_KEEPALIVE const char* koch_check_stage(const double* numbers, int depth)
{
    curve c;
    if (std::string why = shape_of(numbers, c); !why.empty())
        return result(why);
    return result(check_stage(c, depth));
}

// The curve point nearest to (x, y), curve units, into out[0], out[1]:
// where "back to the curve" goes. Returns "" or why there is none.
EMSCRIPTEN_KEEPALIVE const char* koch_nearest(double* numbers, double x, double y, double* out)
{
    curve c;
    if (std::string why = curve_of(numbers, zoom::depth_pixel, c); !why.empty())
        return result(why);
    return result(zoom::nearest_point(c, x, y, out[0], out[1]));
}

}  // extern "C"
