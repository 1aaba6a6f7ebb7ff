#include <queue>

#include "zoom/plan.h"
#include "zoom/view.h"

namespace zoom {

namespace {

// A part in curve units, y up, and how near its disk comes to the point.
struct near_part {
    cplx a, d;
    int o;
    double bound;  // no point of the part is nearer than this
    bool operator<(const near_part& other) const { return bound > other.bound; }  // nearest first
};

}  // namespace

std::string nearest_point(const curve& c, double x, double y, double& nx, double& ny)
{
    view v;
    v.depth = depth_pixel;
    plan p;
    if (!make_plan(c, v, p).empty() || p.bound.limit <= 0)
        return "this curve has no limit to find a point of";
    const cplx q(x, y);
    const auto part = [&](cplx a, cplx d, int o) {
        return near_part{a, d, o, std::max(0.0, std::abs(a + d * p.center[o] - q) - std::abs(d) * p.bound.limit)};
    };
    std::priority_queue<near_part> open;
    for (std::size_t i = 0; i + 1 < p.figure.size(); ++i)
        open.push(part(p.figure[i], p.figure[i + 1] - p.figure[i], 0));
    double best = HUGE_VAL;
    cplx found = p.figure.front();
    const double smallest = 1e-15 * std::abs(p.figure.back() - p.figure.front()) + 1e-300;
    for (int step = 0; step < 200000 && !open.empty(); ++step) {
        const near_part n = open.top();
        open.pop();
        if (n.bound >= best)
            break;
        for (const cplx end : {n.a, n.a + n.d}) {  // both ends lie on the curve
            if (std::abs(end - q) < best) {
                best = std::abs(end - q);
                found = end;
            }
        }
        if (std::abs(n.d) < smallest)
            continue;
        const std::vector<cplx>& g = p.g[static_cast<std::size_t>(n.o)];
        for (std::size_t i = 0; i + 1 < g.size(); ++i)
            open.push(part(n.a + g[i] * n.d, (g[i + 1] - g[i]) * n.d, p.child[static_cast<std::size_t>(n.o)][i]));
    }
    nx = found.real();
    ny = found.imag();
    return "";
}

}  // namespace zoom
