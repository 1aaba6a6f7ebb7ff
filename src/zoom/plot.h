// Drawn parts into pixels: the picture's canvas, the plotter that walks
// a segment's pixels between its rounded ends, and the tracer that
// hands segments on. No failures.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "curve/palette.h"
#include "curve/raster.h"
#include "zoom/view.h"

namespace zoom {

// Which pixels of a picture are lit, a byte each, rows from the top,
// counting what it lights; `lit_at` holds rows `top` and on.
struct lit_canvas {
    static constexpr bool coloured = false;
    std::uint8_t* lit_at;
    int w;
    int top = 0;
    std::int64_t lit = 0;

    void light(int x, int y)
    {
        std::uint8_t& px = lit_at[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        lit += px == 0;
        px = 1;
    }
    void light_first(int x, int y) { light(x, y); }
    bool is_lit(int x, int y) const
    {
        return lit_at[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0;
    }
};

// Each lit pixel's t: that of the part drawn last over it, in curve
// order, where `mask` (cleared to 0) is 1; t is left as it was
// elsewhere. The colours come once the frame is drawn, one a lit pixel
// rather than one a part. Both hold rows `top` and on.
struct t_canvas {
    static constexpr bool coloured = true;
    double* t;
    std::uint8_t* mask;
    int w;
    double ink = 0;
    int top = 0;
    bool wrap = false;  // t comes in palette cycles: keep its fraction
    std::int64_t lit = 0;

    void ink_at(double at) { ink = wrap ? cycle_position(at) : at; }

    void light(int x, int y)
    {
        const std::size_t i = static_cast<std::size_t>(y - top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        lit += mask[i] == 0;
        mask[i] = 1;
        t[i] = ink;
    }

    // Lights a pixel that is not yet lit, with the ink's t; a lit one
    // keeps the t of the part that lit it first. A limit picture's pixel
    // is then the same whichever band draws it, whatever parts the band
    // skips once all their pixels are lit.
    void light_first(int x, int y)
    {
        const std::size_t i = static_cast<std::size_t>(y - top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        if (mask[i] == 0) {
            ++lit;
            mask[i] = 1;
            t[i] = ink;
        }
    }
    bool is_lit(int x, int y) const
    {
        return mask[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0;
    }
};

// Cuts the line to the box [-1, w] x [-1, h], one pixel beyond the
// picture on each side (Liang-Barsky); false when nothing is left.
bool clip(double w, double h, double& x0, double& y0, double& x1, double& y1);

inline int pixel_of(double v)
{
    const double u = v + 0.5;
    const int t = static_cast<int>(u);
    return t > u ? t - 1 : t;  // floor, without a call
}

// A part of the limit curve at depth pixel, in the pixel frame: its ends
// a and b, points of the curve, and a disk (centre o, radius r) that
// holds the whole of it.
struct limit_leaf {
    double ax, ay, bx, by;
    double ox, oy, r;
};

// A limit part this small lights every pixel its disk meets: each is
// then within 2 r = 1/8 px of the curve.
constexpr double limit_part_settled = 1.0 / 16;

// Hands a trace's segments on, wherever they are, until there have been
// more than max_segments; with their t when WithT, else with t = 0.
template <bool WithT>
struct tracer {
    static constexpr bool coloured = WithT;
    const segment_sink& f;
    const std::atomic<bool>* stop = nullptr;  // set by the caller to end the trace
    std::int64_t max_segments = 0;            // 0: no bound
    std::int64_t traced = 0;
    bool halted() const
    {
        return (stop && stop->load(std::memory_order_relaxed)) || (max_segments > 0 && traced > max_segments);
    }
    void line(double x0, double y0, double x1, double y1, double t = 0)
    {
        ++traced;
        f(x0, y0, x1, y1, t);
    }
    void inside(double x0, double y0, double x1, double y1, double t = 0) { line(x0, y0, x1, y1, t); }
    // A trace takes a part of the limit curve as its chord.
    bool limit_part(const limit_leaf& q, double t = 0)
    {
        line(q.ax, q.ay, q.bx, q.by, t);
        return true;
    }
};

// Draws segments into the canvas with the viewer's line walk between
// their rounded ends, lighting only rows top .. bottom - 1 (a band of a
// frame; all rows when bottom is h).
template <class Canvas>
struct plotter {
    static constexpr bool coloured = Canvas::coloured;
    Canvas& cv;
    int w, h;
    int top = 0, bottom = h;

    static bool halted() { return false; }

    // With a colouring canvas, each line takes the colour at t first.
    void line(double x0, double y0, double x1, double y1, double t)
    {
        cv.ink_at(t);
        line(x0, y0, x1, y1);
    }

    void inside(double x0, double y0, double x1, double y1, double t)
    {
        cv.ink_at(t);
        inside(x0, y0, x1, y1);
    }

    void line(double x0, double y0, double x1, double y1)
    {
        const bool near = x0 >= -1 && x0 <= w && y0 >= -1 && y0 <= h && x1 >= -1 && x1 <= w && y1 >= -1 && y1 <= h;
        if (!near && !clip(w, h, x0, y0, x1, y1))
            return;
        const int px0 = pixel_of(x0), py0 = pixel_of(y0), px1 = pixel_of(x1), py1 = pixel_of(y1);
        // The line walk clips point by point but expects lines that are
        // not wholly beyond an edge.
        if ((px0 < 0 && px1 < 0) || (py0 < 0 && py1 < 0) || (px0 >= w && px1 >= w) || (py0 >= h && py1 >= h))
            return;
        if ((py0 < top && py1 < top) || (py0 >= bottom && py1 >= bottom))
            return;
        line_points_within(w - 1, h - 1, px0, py0, px1, py1, [this](int x, int y) {
            if (y >= top && y < bottom)
                cv.light(x, y);
        });
    }

    // A part of the limit curve: true once every pixel of the rows that
    // it meets is lit, false when it must be split to tell. Its ends'
    // pixels are lit; if its disk meets no unlit pixel, nothing is left
    // to light; a disk at most limit_part_settled across lights every
    // pixel it meets. Squares are closed, so a curve along the edge
    // between two pixels lights both.
    bool limit_part(const limit_leaf& q, double t)
    {
        cv.ink_at(t);
        return limit_part(q);
    }

    bool limit_part(const limit_leaf& q)
    {
        light_end(q.ax, q.ay);
        light_end(q.bx, q.by);
        if (all_lit(q))
            return true;
        if (q.r > limit_part_settled)
            return false;
        const int x0 = std::max(0, static_cast<int>(std::ceil(q.ox - q.r - 0.5)));
        const int x1 = std::min(w - 1, static_cast<int>(std::floor(q.ox + q.r + 0.5)));
        const int y0 = std::max(top, static_cast<int>(std::ceil(q.oy - q.r - 0.5)));
        const int y1 = std::min(bottom - 1, static_cast<int>(std::floor(q.oy + q.r + 0.5)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double ex = q.ox - std::clamp(q.ox, x - 0.5, x + 0.5);
                const double ey = q.oy - std::clamp(q.oy, y - 0.5, y + 0.5);
                if (ex * ex + ey * ey <= q.r * q.r)
                    cv.light_first(x, y);
            }
        return true;
    }

    // Whether every pixel of the rows that the part's disk box meets is lit.
    bool all_lit(const limit_leaf& q) const
    {
        const int x0 = std::max(0, static_cast<int>(std::ceil(q.ox - q.r - 0.5)));
        const int x1 = std::min(w - 1, static_cast<int>(std::floor(q.ox + q.r + 0.5)));
        const int y0 = std::max(top, static_cast<int>(std::ceil(q.oy - q.r - 0.5)));
        const int y1 = std::min(bottom - 1, static_cast<int>(std::floor(q.oy + q.r + 0.5)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!cv.is_lit(x, y))
                    return false;
        return true;
    }

    void light_end(double x, double y)
    {
        const int px = pixel_of(x), py = pixel_of(y);
        if (px >= 0 && px < w && py >= top && py < bottom)
            cv.light_first(px, py);
    }

    // A segment inside the rows: at most a pixel long, its two rounded
    // ends are the whole of its line.
    void inside(double x0, double y0, double x1, double y1)
    {
        const int px0 = static_cast<int>(x0 + 0.5), py0 = static_cast<int>(y0 + 0.5);
        const int px1 = static_cast<int>(x1 + 0.5), py1 = static_cast<int>(y1 + 0.5);
        if (std::abs(px1 - px0) > 1 || std::abs(py1 - py0) > 1) {  // a plan's longer leaves (plan::leaf_radius)
            line_points_within(w - 1, h - 1, px0, py0, px1, py1, [this](int x, int y) { cv.light(x, y); });
            return;
        }
        cv.light(px0, py0);
        cv.light(px1, py1);
    }
};

}  // namespace zoom
