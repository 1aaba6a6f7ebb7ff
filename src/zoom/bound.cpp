#include "zoom/bound.h"

#include <algorithm>
#include <cmath>

namespace zoom {

namespace {

// z -> o + f z: a composition of child maps, the frame of a part q
// levels down.
struct similarity {
    cplx o, f;
};

// The parts `levels` levels below the unit segment.
std::vector<similarity> parts_below(const std::vector<cplx>& g, int levels)
{
    std::vector<similarity> parts{{0, 1}};
    for (int l = 0; l < levels; ++l) {
        std::vector<similarity> next;
        for (const similarity& s : parts)
            for (std::size_t i = 0; i + 1 < g.size(); ++i)
                next.push_back({s.o + s.f * g[i], s.f * (g[i + 1] - g[i])});
        parts = next;
    }
    return parts;
}

// The least radius around c of a disk that holds stages 0 .. q - 1 (the
// ends of `shallow`) and that each part q levels down (`deep`) maps into
// itself: |o + f c - c| + |f| R <= R. Every stage lies inside it then,
// by induction in steps of q levels. Larger q fit the curve more tightly.
double invariant_radius(const std::vector<cplx>& shallow, const std::vector<similarity>& deep, cplx c)
{
    double r = 0;
    for (const cplx& p : shallow)
        r = std::max(r, std::abs(p - c));
    for (const similarity& s : deep)
        r = std::max(r, std::abs(s.o + s.f * c - c) / (1 - std::abs(s.f)));
    return r;
}

constexpr std::size_t maps_max = 64;  // maps in the composed bound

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
        int q = 1;
        while (q < 8 && std::pow(static_cast<double>(g.size() - 1), q + 1) <= maps_max)
            ++q;
        std::vector<cplx> shallow;
        for (int l = 0; l < q; ++l)
            for (const similarity& s : parts_below(g, l)) {
                shallow.push_back(s.o);
                shallow.push_back(s.o + s.f);
            }
        const std::vector<similarity> deep = parts_below(g, q);
        double best = invariant_radius(shallow, deep, d.center);
        for (double step = 0.25; step > 1e-9;) {
            bool moved = false;
            for (const cplx dir : {cplx(1, 0), cplx(-1, 0), cplx(0, 1), cplx(0, -1), cplx(0.7071, 0.7071),
                                   cplx(-0.7071, 0.7071), cplx(0.7071, -0.7071), cplx(-0.7071, -0.7071)}) {
                const cplx c = d.center + step * dir;
                const double r = invariant_radius(shallow, deep, c);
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
