// Drawn parts into pixels: the picture's canvas, the plotter that walks
// a segment's pixels between its rounded ends, and the tracer that
// hands segments on. No failures.
#pragma once

#include <atomic>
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
    std::int64_t lit = 0;

    void ink_at(double at) { ink = at; }

    void light(int x, int y)
    {
        const std::size_t i = static_cast<std::size_t>(y - top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        lit += mask[i] == 0;
        mask[i] = 1;
        t[i] = ink;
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

    // A segment at most a pixel long inside the rows: its two rounded
    // ends are the whole of its line.
    void inside(double x0, double y0, double x1, double y1)
    {
        cv.light(static_cast<int>(x0 + 0.5), static_cast<int>(y0 + 0.5));
        cv.light(static_cast<int>(x1 + 0.5), static_cast<int>(y1 + 0.5));
    }
};

}  // namespace zoom
