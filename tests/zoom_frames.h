// The engine's pictures in the forms that the tests compare: which
// pixels are lit, a byte each; RGBA as the page shows them; a frame
// drawn band by band from one plan; a trace's segments without their t.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zoom/plan.h"
#include "zoom/view.h"

namespace zoom_frames {

// The lit pixels of the view into `pic` (cleared when the view cannot
// be drawn), and the frame's stats (incomplete then).
inline zoom::stats lit(const zoom::curve& c, const zoom::view& v, std::vector<std::uint8_t>& pic,
                       std::int64_t max_parts = 0, int threads = 0)
{
    drawing d;
    zoom::stats st;
    if (!zoom::draw_view(c, v, colouring{}, d, st, max_parts, threads).empty()) {
        pic.clear();
        return zoom::stats{0, 0, 0, false};
    }
    pic = std::move(d.lit);
    return st;
}

// The view in `col` as RGBA into `rgba` (width * height * 4 bytes).
inline std::string rgba(const zoom::curve& c, const zoom::view& v, const colouring& col, std::uint8_t* rgba,
                        zoom::stats& st, std::int64_t max_parts = 0, int threads = 0)
{
    drawing d;
    if (std::string why = zoom::draw_view(c, v, col, d, st, max_parts, threads); !why.empty())
        return why;
    paint_pixels(d, col, 4, rgba);
    return "";
}

// Rows top .. bottom - 1 of the view in `col` as RGBA, drawn from a plan.
inline std::string band_rgba(const zoom::curve& c, const zoom::view& v, int top, int bottom, std::uint8_t* rgba,
                             zoom::stats& st, std::int64_t max_parts = 0, const colouring& col = {})
{
    zoom::plan p;
    if (std::string why = zoom::plan_view(c, v, p); !why.empty())
        return why;
    drawing d;
    if (std::string why = zoom::draw_band(p, top, bottom, col, d, st, max_parts); !why.empty())
        return why;
    paint_pixels(d, col, 4, rgba);
    return "";
}

// The view's traced segments, without their t; stats incomplete when
// the view cannot be drawn.
inline zoom::stats trace(const zoom::curve& c, const zoom::view& v,
                         const std::function<void(double, double, double, double)>& sink, std::int64_t max_parts = 0,
                         int threads = 0, const std::atomic<bool>* stop = nullptr, std::int64_t max_segments = 0)
{
    zoom::stats st;
    const auto without_t = [&sink](double x0, double y0, double x1, double y1, double) { sink(x0, y0, x1, y1); };
    if (!zoom::trace_view(c, v, colouring{}, without_t, st, max_parts, threads, stop, max_segments).empty())
        return zoom::stats{0, 0, 0, false};
    return st;
}

}  // namespace zoom_frames
