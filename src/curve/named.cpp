#include "curve/named.h"

#include <cmath>
#include <limits>

namespace {

curve make(std::vector<point> points, std::string flags, std::vector<point> initiator = {})
{
    curve c;
    c.points = std::move(points);
    c.flags = std::move(flags);
    c.initiator = std::move(initiator);
    return c;
}

// The generators as their L-systems draw them, on the unit segment, y up.
std::vector<named_curve> make_named_curves()
{
    const double s3 = std::sqrt(3.0);
    const std::vector<point> koch = {{0, 0}, {1.0 / 3, 0}, {0.5, s3 / 6}, {2.0 / 3, 0}, {1, 0}};
    const std::vector<point> bend = {{0, 0}, {0.5, 0.5}, {1, 0}};
    const auto g14 = [](double x, double y3) { return point{x / 14, y3 * std::sqrt(3.0) / 14}; };
    const double t = 1.0 / 3;
    return {
        {"koch", "the Koch curve", make(koch, "pppp")},
        {"snowflake", "the Koch snowflake: three Koch curves on a triangle",
         make(koch, "pppp", {{0, 0}, {1, 0}, {0.5, -s3 / 2}, {0, 0}})},
        {"dragon", "the Heighway dragon: paper folded in half again and again", make(bend, "pr")},
        {"twindragon", "two dragons back to back, a closed tile", make(bend, "pr", {{0, 0}, {1, 0}, {0, 0}})},
        {"levy", "the Levy C curve", make(bend, "pp")},
        {"terdragon", "the terdragon: three copies at 120 degrees",
         make({{0, 0}, {0.5, s3 / 6}, {0.5, -s3 / 6}, {1, 0}}, "ppp")},
        {"gosper", "Gosper's flowsnake, which fills a Gosper island",
         make({{0, 0}, g14(5, 1), g14(9, -1), g14(4, -2), g14(3, -5), g14(8, -4), g14(13, -3), {1, 0}}, "prrpppr")},
        {"arrowhead", "Sierpinski's arrowhead, which draws the Sierpinski triangle",
         make({{0, 0}, {0.25, s3 / 4}, {0.75, s3 / 4}, {1, 0}}, "mpm")},
        {"hilbert", "Hilbert's curve, which fills the unit square", make({{0, 0}, {0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1, 0}}, "mppm")},
        {"peano", "Peano's curve, which fills a square",
         make({{0, 0}, {t, 0}, {t, t}, {2 * t, t}, {2 * t, 0}, {t, 0}, {t, -t}, {2 * t, -t}, {2 * t, 0}, {1, 0}},
              "pmpmpmpmp")},
        {"polya", "Polya's curve, which fills a right triangle", make(bend, "mm")},
    };
}

}  // namespace

const std::vector<named_curve>& named_curves()
{
    static const std::vector<named_curve> all = make_named_curves();
    return all;
}

const named_curve* find_named_curve(const std::string& name)
{
    for (const named_curve& n : named_curves())
        if (n.name == name)
            return &n;
    return nullptr;
}

double similarity_dimension(const curve& c)
{
    const double bx = c.points.back().x - c.points.front().x, by = c.points.back().y - c.points.front().y;
    const double base = std::hypot(bx, by);
    std::vector<double> r;
    for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
        r.push_back(std::hypot(c.points[i + 1].x - c.points[i].x, c.points[i + 1].y - c.points[i].y) / base);
        if (!(r.back() < 1))
            return std::numeric_limits<double>::quiet_NaN();
    }
    // sum r_i^D falls from the number of segments at D = 0 towards 0:
    // bisection finds where it is 1.
    const auto excess = [&r](double d) {
        double s = 0;
        for (const double x : r)
            s += x == 0 ? 0 : std::pow(x, d);
        return s - 1;
    };
    double lo = 0, hi = 1;
    if (excess(0) <= 0)
        return 0;
    while (excess(hi) > 0 && hi < 1e6)
        hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
        const double mid = (lo + hi) / 2;
        (excess(mid) > 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}
