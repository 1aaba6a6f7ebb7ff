// Choosing a line's pixels: the integer line walk behind gline, clipped
// point by point to the fixed 800 x 600 drawing area. No GL here.
#pragma once

#include <algorithm>
#include <utility>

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

// The walk along a line's major axis a, from (a1, b1) to (a2, b2), with
// da = |a2 - a1| >= db = |b2 - b1|: put(a, b) for each of its points
// with 0 <= a <= amax and 0 <= b <= bmax, from the lower a up. A line of
// one point, or one along the axis, is every pixel between its ends.
template <class Put>
void walk_major(int amax, int bmax, int a1, int b1, int a2, int b2, int da, int db, Put&& put)
{
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    if (a2 < 0 || a1 > amax)
        return;
    const int aend = std::min(a2, amax);  // beyond, no point is inside
    if (db == 0) {
        if (b1 < 0 || b1 > bmax)
            return;
        for (int a = std::max(a1, 0); a <= aend; ++a)
            put(a, b1);
        return;
    }
    const auto inside = [amax, bmax](int a, int b) { return a >= 0 && a <= amax && b >= 0 && b <= bmax; };
    const int s = b1 < b2 ? 1 : -1;
    int a = a1, b = b1, err = da >> 1;
    if (a < 0)
        skip_steps(-a, da, db, err, b, s, a);
    if (inside(a, b))
        put(a, b);
    while (++a <= aend) {
        err -= db;
        if (err < 0) {
            err += da;
            b += s;
        }
        if (inside(a, b))
            put(a, b);
    }
}

// Calls put(x, y) for each pixel of the line with 0 <= x <= xmax and
// 0 <= y <= ymax. The walk is x-major where the line is wider than it
// is tall, y-major otherwise (a diagonal too), and starts at the lower
// x or y, so the pixels and their order do not depend on which end is
// given first.
template <class Put>
void line_points_within(int xmax, int ymax, int x1, int y1, int x2, int y2, Put&& put)
{
    const int dx = std::max(x1, x2) - std::min(x1, x2);
    const int dy = std::max(y1, y2) - std::min(y1, y2);
    if (dx > dy)
        walk_major(xmax, ymax, x1, y1, x2, y2, dx, dy, put);
    else
        walk_major(ymax, xmax, y1, x1, y2, x2, dy, dx, [&put](int y, int x) { put(x, y); });
}

// The pixels of gline's line within the drawing area.
template <class Put>
void line_points(int x1, int y1, int x2, int y2, Put&& put)
{
    line_points_within(area_xmax, area_ymax, x1, y1, x2, y2, put);
}
