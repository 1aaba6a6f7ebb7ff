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

// Moves a walk `steps` steps along its major axis at once, to where the
// step-by-step walk below would be: after k steps the minor coordinate
// has moved m times, m the least whole number with
// (major >> 1) - k * minor + m * major >= 0, and that sum is the error.
// Lines far outside the box thus cost no more than the box is long.
inline void skip_steps(int steps, int major, int minor, int& err, int& at_minor, int s, int& at_major)
{
    const long long k = steps;
    const long long behind = k * minor - (major >> 1);
    const long long m = behind > 0 ? (behind + major - 1) / major : 0;
    err = static_cast<int>((major >> 1) - k * minor + m * major);
    at_minor += static_cast<int>(s * m);
    at_major += steps;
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
        if (x1 < 0 || x1 > xmax)
            return;
        for (int y = std::max(std::min(y1, y2), 0); y <= std::min(std::max(y1, y2), ymax); ++y)
            put(x1, y);
    } else if (dy == 0) {
        if (y1 < 0 || y1 > ymax)
            return;
        for (int x = std::max(std::min(x1, x2), 0); x <= std::min(std::max(x1, x2), xmax); ++x)
            put(x, y1);
    } else if (dx > dy) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (x2 < 0 || x1 > xmax)
            return;
        const int s = y1 < y2 ? 1 : -1;
        int x = x1, y = y1, err = dx >> 1;
        if (x < 0)
            skip_steps(-x, dx, dy, err, y, s, x);
        if (inside(x, y))
            put(x, y);
        const int xend = std::min(x2, xmax);  // beyond, no point is inside
        while (++x <= xend) {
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
        if (y2 < 0 || y1 > ymax)
            return;
        const int s = x1 < x2 ? 1 : -1;
        int x = x1, y = y1, err = dy >> 1;
        if (y < 0)
            skip_steps(-y, dy, dx, err, x, s, y);
        if (inside(x, y))
            put(x, y);
        const int yend = std::min(y2, ymax);
        while (++y <= yend) {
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
