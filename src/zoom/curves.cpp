// The curves a view can show: the viewer's presets, and own generators
// placed as koch-render places them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "curve/state.h"
#include "zoom/view.h"

namespace zoom {

namespace {

constexpr double leaves_default = 2e6;  // leaves of an own generator's default stage
constexpr int depth_limit = 29;
constexpr int fit_width = 800, fit_height = 600, fit_margin = 16;

struct box {
    double xmin, xmax, ymin, ymax;
};

// Level arrays of one walk, with the child computed exactly as the
// viewer computes it, so that the box matches koch-render's to the bit.
struct stage_walk {
    const std::vector<point>& g;
    int depth;
    double xa[depth_limit + 1], ya[depth_limit + 1], xb[depth_limit + 1], yb[depth_limit + 1];
    box b;
    bool finite = true;

    void put(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            finite = false;
        b.xmin = std::min(b.xmin, x);
        b.xmax = std::max(b.xmax, x);
        b.ymin = std::min(b.ymin, y);
        b.ymax = std::max(b.ymax, y);
    }

    void level(int L)
    {
        const int p = L - 1;
        const double dx = xb[p] - xa[p];
        const double dy = yb[p] - ya[p];
        for (std::size_t i = 0; i + 1 < g.size(); ++i) {
            xa[L] = (g[i].x * dx - g[i].y * dy) + xa[p];
            ya[L] = (g[i].x * dy + g[i].y * dx) + ya[p];
            xb[L] = (g[i + 1].x * dx - g[i + 1].y * dy) + xa[p];
            yb[L] = (g[i + 1].x * dy + g[i + 1].y * dx) + ya[p];
            if (L == depth)
                put(xb[L], yb[L]);
            else
                level(L + 1);
        }
    }
};

}  // namespace

curve preset_curve(int k)
{
    const preset& p = presets[k - 1];
    curve c;
    for (int i = 0; i <= p.br; ++i)
        c.points.push_back({p.x[i], p.y[i]});
    c.ox = p.ixc;
    c.oy = p.iyc;
    c.scale = p.scale;
    return c;
}

int default_depth(int segments)
{
    int depth = 0;
    double leaves = 1;
    while (depth < depth_limit && leaves * segments <= leaves_default) {
        leaves *= segments;
        ++depth;
    }
    return depth;
}

std::string fit_curve(curve& c, int depth)
{
    const std::vector<point>& g = c.points;
    if (g.size() < 2 || depth < 0 || depth > depth_limit ||
        std::pow(static_cast<double>(g.size() - 1), depth) > leaves_default)
        return "cannot fit this stage: it has more than 2000000 leaf segments";
    stage_walk w{g, depth, {}, {}, {}, {}, {g.front().x, g.front().x, g.front().y, g.front().y}};
    w.xa[0] = g.front().x;
    w.ya[0] = g.front().y;
    w.xb[0] = g.back().x;
    w.yb[0] = g.back().y;
    if (depth == 0)
        w.put(w.xb[0], w.yb[0]);
    else
        w.level(1);
    const double width = w.b.xmax - w.b.xmin;
    const double height = w.b.ymax - w.b.ymin;
    if (!w.finite || !std::isfinite(width) || !std::isfinite(height))
        return "the curve's coordinates overflow at this depth; choose a smaller one";
    const double inf = std::numeric_limits<double>::infinity();
    const double room_x = (fit_width - 2 * fit_margin) / width;
    const double room_y = (fit_height - 2 * fit_margin) / height;
    const double s = width > 0 || height > 0 ? std::min(room_x, room_y) : 1;
    const double ox = std::round(fit_width / 2.0 - (w.b.xmin + w.b.xmax) / 2 * s);
    const double oy = std::round(fit_height / 2.0 + (w.b.ymin + w.b.ymax) / 2 * s);
    const double int_safe = 2e9;
    if (s == inf || !(std::abs(ox) <= int_safe && std::abs(oy) <= int_safe))
        return "cannot fit the curve into the picture (too small, or too far from 0,0 for its size)";
    c.ox = ox;
    c.oy = oy;
    c.scale = s;
    return "";
}

}  // namespace zoom
