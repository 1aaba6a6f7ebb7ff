// A stage of a curve value walked without the viewer's state: the same
// children, in the same order, to the same doubles as the viewer's walk,
// with level arrays of its own, so that two walks can run at once.
// Nothing here fails; coordinates that overflow reach the leaf as such.
#pragma once

#include <functional>

#include "curve/curve.h"
#include "curve/limits.h"

// Told now and then during a long walk how many leaves were walked
// since it was last told, every progress_every leaves and at the end.
using leaf_progress = std::function<void(long leaves)>;
constexpr long progress_every = 1L << 20;

namespace stage_detail {

// Expands level L - 1's segment (a -> b) into its children down to
// `depth`; the leaves' parents hand their children's ends to leaf() in a
// plain loop, without forming the children's starts that no one reads.
template <class Leaf>
struct walker {
    const point* g;
    int segments;
    int depth;
    Leaf& leaf;
    double xa[depth_max + 1], ya[depth_max + 1], xb[depth_max + 1], yb[depth_max + 1];

    void level(int L)
    {
        const int p = L - 1;
        const double dx = xb[p] - xa[p];
        const double dy = yb[p] - ya[p];
        if (L == depth) {
            for (int i = 1; i <= segments; ++i) {
                double x, y;
                place(g[i].x, g[i].y, xa[p], ya[p], dx, dy, x, y);
                leaf(x, y);
            }
            return;
        }
        for (int i = 0; i < segments; ++i) {
            place(g[i].x, g[i].y, xa[p], ya[p], dx, dy, xa[L], ya[L]);
            place(g[i + 1].x, g[i + 1].y, xa[p], ya[p], dx, dy, xb[L], yb[L]);
            level(L + 1);
        }
    }
};

}  // namespace stage_detail

// Calls leaf(x, y) with the end point of every leaf segment of stage
// `depth` (0 .. depth_max), in curve order; the stage starts at the
// generator's first point. Expects at least two points.
template <class Leaf>
void walk_stage(const curve& c, int depth, Leaf&& leaf)
{
    const std::vector<point>& g = c.points;
    if (depth == 0) {
        leaf(g.back().x, g.back().y);
        return;
    }
    stage_detail::walker<Leaf> w{g.data(), static_cast<int>(g.size()) - 1, depth, leaf, {}, {}, {}, {}};
    w.xa[0] = g.front().x;
    w.ya[0] = g.front().y;
    w.xb[0] = g.back().x;
    w.yb[0] = g.back().y;
    w.level(1);
}
