// A stage of a curve value walked without the viewer's state: the same
// children, in the same order, to the same doubles as the viewer's walk,
// with level arrays of its own, so that two walks can run at once.
// Nothing here fails; coordinates that overflow reach the leaf as such.
#pragma once

#include <functional>
#include <type_traits>

#include "curve/copies.h"
#include "curve/curve.h"
#include "curve/limits.h"

// Told now and then during a long walk how many leaves were walked
// since it was last told, every progress_every leaves and at the end.
using leaf_progress = std::function<void(long leaves)>;
constexpr long progress_every = 1L << 20;

namespace stage_detail {

// Calls leaf(x, y, t) or leaf(x, y), whichever it takes; false when it
// returns false, to stop the walk. Always inlined: it runs once a leaf,
// and GCC would otherwise call it for the larger leaves that take t.
template <bool WithT, class Leaf>
[[gnu::always_inline]] inline bool call_leaf(Leaf& leaf, double x, double y, double t)
{
    if constexpr (WithT) {
        if constexpr (std::is_same_v<std::invoke_result_t<Leaf&, double, double, double>, bool>)
            return leaf(x, y, t);
        else
            leaf(x, y, t);
    } else {
        (void)t;
        if constexpr (std::is_same_v<std::invoke_result_t<Leaf&, double, double>, bool>)
            return leaf(x, y);
        else
            leaf(x, y);
    }
    return true;
}

// Expands level L - 1's segment (a -> b, orientation o) into its
// children down to `depth`; the leaves' parents hand their children's
// ends to leaf() in a plain loop, without forming the children's starts
// that no one reads.
// With WithT, each leaf also gets t at the middle of its interval.
// A leaf that returns false stops the walk.
template <class Leaf, bool WithT>
struct walker {
    const copies& k;
    int depth;
    Leaf& leaf;
    double xa[depth_max + 1], ya[depth_max + 1], xb[depth_max + 1], yb[depth_max + 1];
    unsigned char o[depth_max + 1];
    double t0[depth_max + 1], tw[depth_max + 1];  // each level's interval of t, when WithT
    bool stopped = false;

    void level(int L)
    {
        const int p = L - 1;
        const double dx = xb[p] - xa[p];
        const double dy = yb[p] - ya[p];
        const point* g = k.points[o[p]].data();
        const double* middle = k.middle[o[p]].data();
        const int segments = k.segments;
        if (L == depth) {
            for (int i = 1; i <= segments; ++i) {
                double x, y;
                place(g[i].x, g[i].y, xa[p], ya[p], dx, dy, x, y);
                if (!call_leaf<WithT>(leaf, x, y, WithT ? t0[p] + middle[i - 1] * tw[p] : 0)) {
                    stopped = true;
                    return;
                }
            }
            return;
        }
        const unsigned char* child = k.child[o[p]].data();
        for (int i = 0; i < segments; ++i) {
            place(g[i].x, g[i].y, xa[p], ya[p], dx, dy, xa[L], ya[L]);
            place(g[i + 1].x, g[i + 1].y, xa[p], ya[p], dx, dy, xb[L], yb[L]);
            o[L] = child[i];
            if constexpr (WithT) {
                t0[L] = t0[p] + k.offset[o[p]][i] * tw[p];
                tw[L] = k.share[o[p]][i] * tw[p];
            }
            level(L + 1);
            if (stopped)
                return;
        }
    }
};

}  // namespace stage_detail

namespace stage_detail {

template <bool WithT, class Leaf>
bool walk(const curve& c, int depth, Leaf& leaf)
{
    const std::vector<point> figure = figure_of(c);
    const std::vector<double> shares = figure_shares(c);
    double t = 0;
    if (depth == 0) {
        for (std::size_t i = 1; i < figure.size(); ++i) {
            if (!call_leaf<WithT>(leaf, figure[i].x, figure[i].y, t + shares[i - 1] / 2))
                return false;
            t += shares[i - 1];
        }
        return true;
    }
    const copies k = copies_of(c);
    walker<Leaf, WithT> w{k, depth, leaf, {}, {}, {}, {}, {}, {}, {}};
    for (std::size_t i = 0; i + 1 < figure.size(); ++i) {
        w.xa[0] = figure[i].x;
        w.ya[0] = figure[i].y;
        w.xb[0] = figure[i + 1].x;
        w.yb[0] = figure[i + 1].y;
        w.o[0] = 0;
        w.t0[0] = t;
        w.tw[0] = shares[i];
        w.level(1);
        if (w.stopped)
            return false;
        t += shares[i];
    }
    return true;
}

}  // namespace stage_detail

// Calls leaf(x, y) with the end point of every leaf segment of stage
// `depth` (0 .. depth_max), in curve order: the figure's segments one
// after the other, each replaced by a copy of the curve. The stage
// starts at the figure's first point. A leaf that takes a third
// argument gets t at the middle of the leaf's interval of the curve's
// natural parameter (copies.h), worked out only then. A leaf may return
// false to stop the walk; the walk returns false then, else true.
// Expects a checked curve.
template <class Leaf>
bool walk_stage(const curve& c, int depth, Leaf&& leaf)
{
    return stage_detail::walk<std::is_invocable_v<Leaf&, double, double, double>>(c, depth, leaf);
}
