// Choosing a line's pixels: the integer line walk behind gline, clipped
// point by point to the fixed 800 x 600 drawing area. No GL here.
#pragma once

#include <algorithm>

constexpr int area_xmax = 799;  // drawing area: x 0 .. 799, y 0 .. 599,
constexpr int area_ymax = 599;  // whatever the window's size

inline bool in_area(int x, int y)
{
    return x >= 0 && x <= area_xmax && y >= 0 && y <= area_ymax;
}

// True when the line lies wholly beyond one edge and draws nothing.
inline bool line_rejected(int x1, int y1, int x2, int y2)
{
    return (x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) ||
           (x1 > area_xmax && x2 > area_xmax) || (y1 > area_ymax && y2 > area_ymax);
}

// Calls put(x, y) for each pixel of the line with 0 <= x <= xmax and
// 0 <= y <= ymax. The walk starts at the lower x (x-major) or lower y
// (y-major), so the pixels and their order do not depend on which end
// is given first.
template <class Put>
void line_points_within(int xmax, int ymax, int x1, int y1, int x2, int y2, Put&& put)
{
    const auto inside = [xmax, ymax](int x, int y) { return x >= 0 && x <= xmax && y >= 0 && y <= ymax; };
    const int dx = std::max(x1, x2) - std::min(x1, x2);
    const int dy = std::max(y1, y2) - std::min(y1, y2);
    if (dx == 0) {
        for (int y = std::max(std::min(y1, y2), 0); y <= std::min(std::max(y1, y2), ymax); ++y)
            put(x1, y);
    } else if (dy == 0) {
        for (int x = std::max(std::min(x1, x2), 0); x <= std::min(std::max(x1, x2), xmax); ++x)
            put(x, y1);
    } else if (dx > dy) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int s = y1 < y2 ? 1 : -1;
        int x = x1, y = y1, err = dx >> 1;
        if (inside(x, y))
            put(x, y);
        while (++x <= x2) {
            err -= dy;
            if (err < 0) {
                err += dx;
                y += s;
            }
            if (inside(x, y))
                put(x, y);
        }
    } else {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int s = x1 < x2 ? 1 : -1;
        int x = x1, y = y1, err = dy >> 1;
        if (inside(x, y))
            put(x, y);
        while (++y <= y2) {
            err -= dx;
            if (err < 0) {
                err += dy;
                x += s;
            }
            if (inside(x, y))
                put(x, y);
        }
    }
}

// The pixels of gline's line within the drawing area.
template <class Put>
void line_points(int x1, int y1, int x2, int y2, Put&& put)
{
    line_points_within(area_xmax, area_ymax, x1, y1, x2, y2, put);
}
