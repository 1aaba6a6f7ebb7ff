#include "zoom/bound.h"

#include <algorithm>
#include <cmath>

namespace zoom {

namespace {

// The invariant radius for centre c: the least R with [0, 1] inside the
// disk and |g_i + h_i c - c| + |h_i| R <= R for every segment h_i.
double invariant_radius(const std::vector<cplx>& g, cplx c)
{
    double r = std::max(std::abs(c), std::abs(1.0 - c));
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
        const cplx h = g[i + 1] - g[i];
        r = std::max(r, std::abs(g[i] + h * c - c) / (1 - std::abs(h)));
    }
    return r;
}

}  // namespace

disk_bound bound_of(const std::vector<cplx>& g, int depth)
{
    disk_bound d;
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
        const double len = std::abs(g[i + 1] - g[i]);
        if (len > d.ratio || i == 0) {
            d.ratio = len;
            d.longest = static_cast<int>(i);
        }
    }
    d.center = 0.5;
    if (d.ratio < 1) {
        // The radius is convex in the centre: a pattern search finds a
        // good one; any centre gives a valid bound.
        double best = invariant_radius(g, d.center);
        for (double step = 0.25; step > 1e-9;) {
            bool moved = false;
            for (const cplx dir : {cplx(1, 0), cplx(-1, 0), cplx(0, 1), cplx(0, -1)}) {
                const cplx c = d.center + step * dir;
                const double r = invariant_radius(g, c);
                if (r < best) {
                    best = r;
                    d.center = c;
                    moved = true;
                }
            }
            if (!moved)
                step /= 2;
        }
        d.limit = best * (1 + 1e-9);  // room for the rounding of the check
    }
    // Stage by stage: the segment's ends, then the children's disks.
    const double r0 = std::max(std::abs(d.center), std::abs(1.0 - d.center));
    d.radius.assign(static_cast<std::size_t>(depth) + 1, r0);
    for (int k = 1; k <= depth; ++k) {
        double r = r0;
        for (std::size_t i = 0; i + 1 < g.size(); ++i) {
            const cplx h = g[i + 1] - g[i];
            r = std::max(r, std::abs(g[i] + h * d.center - d.center) + std::abs(h) * d.radius[k - 1]);
        }
        d.radius[k] = r * (1 + 1e-9);
    }
    return d;
}

}  // namespace zoom
