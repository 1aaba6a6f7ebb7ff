// The view engine's descent, continued: its fine levels, where a part
// is expanded in the pixel frame in plain doubles, down to the stage or
// the pixel. A frame's time goes here. Included by zoom/descent.h.
#pragma once

#include "zoom/descent.h"

namespace zoom {

// Expands a part in the pixel frame, depth first, children in curve
// order. Written out in doubles: this loop is where a frame's time goes.
//
// Here a child's d is d times the step h_i = g_i+1 - g_i as a double,
// within eps = 2^-53 of the true step, relative; the rounding stays
// far below a pixel. A part comes here at most 2e6 px long (its disk,
// of radius at least half its length, fits fine_px) and near the
// picture, so a sum rounds by at most eps times some 3e6 px, 3e-10 px,
// and far less once parts are small. d gains a relative error of at
// most 4 eps a level (the step's rounding and the product's), 4 k eps
// after k levels, when it is at most 2e6 r^k px long (r: the longest
// step); a part's points k levels down move by |g_i| times that, and
// the sum over k, 8e6 eps r / (1 - r)^2, is 8e-8 px for r = 0.9 and
// 9e-6 px for r = 0.99. Neighbouring children meet to within as much:
// child i ends at a + g_i d + h_i d, child i + 1 starts at a + g_i+1 d,
// apart by the rounding of h_i and of the sums, some 1e-9 px, and the
// parts below them move by no more than the above.
template <class Sink>
inline void descent<Sink>::fine(const fine_part& top, int level)
{
    std::vector<fine_item> stack{
        {top.a.real(), top.a.imag(), top.d.real(), top.d.imag(), top.left, level, top.o, top.t0, top.tw}};
    const double leaf2 = leaf2_;
    while (!stack.empty()) {
        if (over_budget())
            return;
        const fine_item q = stack.back();
        stack.pop_back();
        if constexpr (requires { sink_.split(top, 0); }) {
            if (q.dx * q.dx + q.dy * q.dy <= split_len2_) {
                sink_.split(fine_part{{q.ax, q.ay}, {q.dx, q.dy}, q.left, q.o, q.t0, q.tw}, q.level);
                continue;  // counted by the descent that takes it
            }
        }
        ++st_.parts;
        st_.deepest = std::max(st_.deepest, q.level);
        const double len2 = q.dx * q.dx + q.dy * q.dy;
        if (q.left == 0 || (q.left < 0 && len2 <= leaf2 && !filling_)) {
            if constexpr (Sink::coloured)
                sink_.line(q.ax, q.ay, q.ax + q.dx, q.ay + q.dy, q.t0 + q.tw / 2);
            else
                sink_.line(q.ax, q.ay, q.ax + q.dx, q.ay + q.dy);
            continue;
        }
        if (filling_ && q.left < 0) {
            if (lit_below(q.ax, q.ay, q.dx, q.dy, q.o, len2))
                continue;
            if (len2 <= leaf2) {
                if (!limit_leaf_done(q.ax, q.ay, q.dx, q.dy, q.o, q.t0, q.tw))
                    push_children(q, stack);
                continue;
            }
        }
        const double qcx = p_.center[q.o].real(), qcy = p_.center[q.o].imag();
        if (q.left < 0 && len2 <= inside_len2_ &&
            wholly_inside(q.ax + qcx * q.dx + qcy * q.dy, q.ay + qcx * q.dy - qcy * q.dx, std::sqrt(len2) * p_.bound.limit)) {
            --st_.parts;
            inside(q.ax, q.ay, q.dx, q.dy, q.level, q.o, q.t0, q.tw);
            if (!st_.complete)
                return;
            continue;
        }
        push_children(q, stack);
    }
}

// The children of a fine part whose disks can touch the rows, onto the
// stack in reverse, so that the first comes off first.
template <class Sink>
inline void descent<Sink>::push_children(const fine_item& q, std::vector<fine_item>& stack)
{
    const int left = q.left < 0 ? -1 : q.left - 1;
    const double rk = reach(left) * (1 + 1e-9);
    const std::vector<cplx>& g = p_.g[q.o];
    const std::vector<cplx>& hc = hc_[q.o];
    const unsigned char* child = p_.child[q.o].data();
    for (std::size_t i = n_; i-- > 0;) {
        const double gx = g[i].real(), gy = g[i].imag();
        const double hx = hc[i].real(), hy = -hc[i].imag();
        const double ax = q.ax + gx * q.dx + gy * q.dy, ay = q.ay + gx * q.dy - gy * q.dx;
        const double dx = hx * q.dx + hy * q.dy, dy = hx * q.dy - hy * q.dx;
        const int o = child[i];
        const double cx = p_.center[o].real(), cy = p_.center[o].imag();
        const double ox = ax + cx * dx + cy * dy, oy = ay + cx * dy - cy * dx;
        const double r = std::sqrt(dx * dx + dy * dy) * rk + 1;
        const double ex = ox - std::clamp(ox, -0.5, xmax_), ey = oy - std::clamp(oy, ytop_, ymax_);
        if (ex * ex + ey * ey <= r * r) {
            double t0 = 0, tw = 0;
            if constexpr (Sink::coloured) {
                t0 = q.t0 + p_.offset[q.o][i] * q.tw;
                tw = p_.share[q.o][i] * q.tw;
            }
            stack.push_back({ax, ay, dx, dy, left, q.level + 1, o, t0, tw});
        }
    }
}

// Whether every pixel that a part's disk meets is lit already, for a
// part a few pixels across at most: then nothing below it lights more.
template <class Sink>
inline bool descent<Sink>::lit_below(double ax, double ay, double dx, double dy, int o, double len2) const
{
    if constexpr (requires { sink_.all_lit(limit_leaf{}); }) {
        if (len2 > lit_check_len2_)
            return false;
        const double cx = p_.center[o].real(), cy = p_.center[o].imag();
        return sink_.all_lit(limit_leaf{ax, ay, ax + dx, ay + dy, ax + cx * dx + cy * dy, ay + cx * dy - cy * dx,
                                        std::sqrt(len2) * p_.bound.limit * (1 + 1e-9) + 1e-9});
    } else {
        return false;
    }
}

// Hands a part at most half a pixel across, at depth pixel, to the sink
// with its disk; true when that settles it, false when it is to be split.
// The disk's radius takes in the rounding of a and d, far below a pixel.
template <class Sink>
inline bool descent<Sink>::limit_leaf_done(double ax, double ay, double dx, double dy, int o, double t0, double tw)
{
    const double cx = p_.center[o].real(), cy = p_.center[o].imag();
    const limit_leaf leaf{ax, ay, ax + dx, ay + dy, ax + cx * dx + cy * dy, ay + cx * dy - cy * dx,
                          std::sqrt(dx * dx + dy * dy) * p_.bound.limit * (1 + 1e-9) + 1e-9};
    if constexpr (Sink::coloured)
        return sink_.limit_part(leaf, t0 + tw / 2);
    else
        return sink_.limit_part(leaf);
}

// Whether a disk lies inside the picture, clear of its edges: then so
// does every part below it, and no test is needed down there.
template <class Sink>
inline bool descent<Sink>::wholly_inside(double ox, double oy, double r) const
{
    const double m = r + 1e-6;
    return ox - m >= -0.5 && oy - m >= ytop_ && ox + m <= xmax_ && oy + m <= ymax_;
}

// Pixel mode below a part that lies wholly inside the picture: plain
// recursion, nothing to cut.
template <class Sink>
inline void descent<Sink>::inside(double ax, double ay, double dx, double dy, int level, int o, double t0, double tw)
{
    if (over_budget())
        return;
    ++st_.parts;
    st_.deepest = std::max(st_.deepest, level);
    const double len2 = dx * dx + dy * dy;
    if (!filling_ && len2 <= leaf2_) {
        if constexpr (Sink::coloured)
            sink_.inside(ax, ay, ax + dx, ay + dy, t0 + tw / 2);
        else
            sink_.inside(ax, ay, ax + dx, ay + dy);
        return;
    }
    if (filling_ && (lit_below(ax, ay, dx, dy, o, len2) || (len2 <= leaf2_ && limit_leaf_done(ax, ay, dx, dy, o, t0, tw))))
        return;
    const std::vector<cplx>& g = p_.g[o];
    const std::vector<cplx>& hc = hc_[o];
    for (std::size_t i = 0; i < n_ && st_.complete; ++i) {
        const double gx = g[i].real(), gy = g[i].imag();
        const double hx = hc[i].real(), hy = -hc[i].imag();
        inside(ax + gx * dx + gy * dy, ay + gx * dy - gy * dx, hx * dx + hy * dy, hx * dy - hy * dx, level + 1,
               p_.child[o][i], Sink::coloured ? t0 + p_.offset[o][i] * tw : 0,
               Sink::coloured ? p_.share[o][i] * tw : 0);
    }
}

}  // namespace zoom
