// The view engine with copies that run backwards or mirrored and with
// initiators: stages and limit curves against the tests' own expansion,
// the disk bound for every orientation, the dragon by hand and its
// self-similarity at zoom 1e100.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "curve/copies.h"
#include "curve/named.h"
#include "zoom/bound.h"
#include "zoom/view.h"
#include "zoom_frames.h"
#include "zoom_support.h"

namespace {

using namespace zoom_test;

// Two views that are the same in exact arithmetic differ only where a
// part lies within some 1e-9 px of a half pixel; a few such ties are
// allowed, each moving a one-pixel part by a pixel (two pixels changed).
constexpr std::int64_t ties_max = 4;

const zoom::curve& named(const char* name)
{
    return find_named_curve(name)->c;
}

// A generator of 3 to 5 segments with random flags, from 0,0 to 1,0,
// each step shorter than 0.75 so that it contracts.
zoom::curve random_flagged(unsigned seed)
{
    std::mt19937 pick(seed);
    std::uniform_real_distribution<double> wobble(-0.2, 0.2);
    zoom::curve c;
    const int n = 3 + static_cast<int>(pick() % 3);
    c.points.push_back({0, 0});
    for (int i = 1; i < n; ++i)
        c.points.push_back({static_cast<double>(i) / n + wobble(pick) / n, wobble(pick)});
    c.points.push_back({1, 0});
    for (int i = 0; i < n; ++i)
        c.flags += "prmb"[pick() % 4];
    return c;
}

// Stage 2 of the dragon at zoom 1 with the default placement (16, 400),
// 768 px per unit: pixel x = 16 + 768 x, y = 400 - 768 y, so the stage
// (0,0) (0,1/2) (1/2,1/2) (1/2,0) (1,0) is these four lines, in order.
TEST(FlaggedView, DragonStageTwoTracesTheStageWorkedByHand)
{
    zoom::curve c = named("dragon");
    c.ox = 16;
    c.oy = 400;
    c.scale = 768;
    const zoom::view v{800, 600, "", "", "1", 2};
    ASSERT_EQ(zoom::check_view(c, v), "");
    std::vector<std::vector<double>> lines;
    zoom_frames::trace(c, v, [&](double x0, double y0, double x1, double y1) { lines.push_back({x0, y0, x1, y1}); });
    const std::vector<std::vector<double>> want = {
        {16, 400, 16, 16}, {16, 16, 400, 16}, {400, 16, 400, 400}, {400, 400, 784, 400}};
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(lines[i][k], want[i][k], 1e-9) << "line " << i;
}

TEST(FlaggedView, StagesMatchTheExpansion)
{
    const struct {
        zoom::curve c;
        int depth;
        const char *x, *y, *zoom;
        int width, height;
    } cases[] = {
        {named("dragon"), 8, "0.4", "0.15", "1.5", 640, 480},
        {named("dragon"), 10, "0.3", "0.2", "12", 640, 360},
        {named("gosper"), 3, "0.45", "-0.15", "1.6", 640, 480},
        {named("peano"), 3, "0.5", "0", "1.5", 500, 600},
        {named("hilbert"), 5, "0.5", "0.5", "1", 640, 480},
        {named("snowflake"), 4, "0.5", "-0.29", "0.9", 640, 480},
        {named("twindragon"), 8, "0.5", "0", "1.2", 640, 480},
        {random_flagged(7), 4, "0.5", "0", "1.5", 640, 480},
        {random_flagged(8), 5, "0.5", "0.05", "2", 320, 240},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("flags " + t.c.flags + " stage " + std::to_string(t.depth) + " at zoom " + t.zoom);
        zoom::curve c = t.c;
        c.ox = 16;
        c.oy = 400;
        c.scale = 768;
        const zoom::view v{t.width, t.height, t.x, t.y, t.zoom, t.depth};
        ASSERT_EQ(zoom::check_view(c, v), "");
        const image got = drawn(c, v);
        const leaf_check r = check_against(got, reference_leaves(c, v));
        EXPECT_GT(got.count(), t.height / 2) << "the curve crosses the picture";
        EXPECT_EQ(r.missing, 0) << r.where;
        EXPECT_EQ(r.stray, 0) << r.where;
        EXPECT_EQ(r.gaps, 0) << r.where;
    }
}

// Down to the pixel, every lit pixel is near a point of the limit curve
// and every limit point is near a lit pixel (as for plain curves).
TEST(FlaggedView, PixelViewsAreTheLimitCurve)
{
    const struct {
        zoom::curve c;
        const char *x, *y, *zoom;
        int width, height;
    } cases[] = {
        {named("dragon"), "0.4", "0.15", "1", 640, 480},
        {named("dragon"), "0.25", "0.3", "60", 320, 240},
        {named("gosper"), "0.45", "-0.15", "1.5", 320, 240},
        {named("arrowhead"), "0.5", "0.4", "1.2", 400, 300},
        {named("terdragon"), "0.5", "0", "2", 320, 240},
        {named("twindragon"), "0.5", "0", "1", 320, 240},
        {random_flagged(11), "0.5", "0", "1.5", 320, 240},
        {random_flagged(12), "", "", "9", 320, 240},  // about a leaf's middle
        {random_flagged(13), "", "", "40", 320, 240},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("flags " + t.c.flags + " at zoom " + t.zoom);
        zoom::curve c = t.c;
        c.ox = 16;
        c.oy = 400;
        c.scale = 768;
        zoom::view v{t.width, t.height, t.x, t.y, t.zoom, zoom::depth_pixel};
        if (v.center_x.empty())
            std::tie(v.center_x, v.center_y) = leaf_middle(c, 5, 11);
        ASSERT_EQ(zoom::check_view(c, v), "");
        const image got = drawn(c, v);
        const point_check r = check_points(got, limit_points(c, v), 1, 2);
        EXPECT_GT(got.count(), t.height / 2);
        EXPECT_EQ(r.stray + r.uncovered, 0) << r.where;
    }
}

// The disk bound about a part of any orientation: the leaves of child j
// of the unit part (a copy plain, reversed, mirrored or both) at stage
// k lie in that child's disk, about P_j + h_j c_o, c_o the centre for
// the copy's orientation, of radius |h_j| radius[k - 1], and within
// |h_j| limit of it. The child's leaves are the stage's j-th run of
// n^(k-1), from the tests' own expansion.
TEST(FlaggedView, DiskBoundHoldsForEveryOrientation)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        zoom::curve c = random_flagged(seed);
        SCOPED_TRACE("flags " + c.flags);
        const int depth = 6;
        const zoom::disk_bound b = zoom::bound_of(copies_of(c), depth);
        ASSERT_GT(b.limit, 0);
        const std::size_t n = c.points.size() - 1;
        for (int k = 1; k <= depth; ++k) {
            const std::vector<std::complex<long double>> ends = stage_ends(c, k);
            const std::size_t run = ends.size() / n;
            for (std::size_t j = 0; j < n; ++j) {
                const zoom::cplx a(c.points[j].x, c.points[j].y), e(c.points[j + 1].x, c.points[j + 1].y);
                const zoom::cplx centre = a + (e - a) * zoom::center_of(b, flag_bits(c.flags[j]));
                const double stage_r = std::abs(e - a) * b.radius[static_cast<std::size_t>(k - 1)] + 1e-12;
                const double limit_r = std::abs(e - a) * b.limit + 1e-12;
                for (std::size_t i = j * run; i < (j + 1) * run; ++i) {
                    const zoom::cplx p(static_cast<double>(ends[i].real()), static_cast<double>(ends[i].imag()));
                    ASSERT_LE(std::abs(p - centre), stage_r) << "child " << j << " stage " << k;
                    ASSERT_LE(std::abs(p - centre), limit_r) << "child " << j << " stage " << k;
                }
            }
        }
    }
}

// The dragon as a set is phi0(C) u phi1(C), phi0(z) = (1+i)/2 z and
// phi1(z) = 1 - (1-i)/2 z (the second copy reversed). psi = (phi0 phi1)^2
// is z -> (1+i)/4 + z/4: a pure magnification by 1/4 about p = (1+i)/3.
// Where no other part of the curve comes near p, the view at zoom 4Z about
// p is the image under psi of the view at zoom Z: the same picture.
//
// How near the rest comes: a lower bound on the distance from p to every
// part whose address does not start 0,1,0,1, from disks about each part's
// image of 1/2 of radius rho |f| (rho = max_j |phi_j(1/2) - 1/2| / (1 - |h_j|),
// the disk each phi_j maps into itself), parts refined until they are
// clear of p.
long double rest_distance(const std::vector<std::pair<std::complex<long double>, std::complex<long double>>>& maps,
                          std::complex<long double> o, std::complex<long double> f, std::vector<int>& address,
                          long double rho, std::complex<long double> p)
{
    const std::vector<int> psi = {0, 1, 0, 1};
    if (address.size() >= psi.size() && std::equal(psi.begin(), psi.end(), address.begin()))
        return INFINITY;
    const long double d = std::abs(o + f * 0.5L - p) - std::abs(f) * rho;
    if (d > 0.01L || address.size() == 24)
        return d;
    long double least = INFINITY;
    for (int j = 0; j < 2; ++j) {
        address.push_back(j);
        least = std::min(least, rest_distance(maps, o + f * maps[j].first, f * maps[j].second, address, rho, p));
        address.pop_back();
    }
    return least;
}

TEST(FlaggedView, DragonRepeatsAboutAFixedPointAtEveryZoom)
{
    using lc = std::complex<long double>;
    const std::vector<std::pair<lc, lc>> maps = {{0, lc(0.5L, 0.5L)}, {1, -lc(0.5L, -0.5L)}};
    long double rho = 0;
    for (const auto& [o, f] : maps)
        rho = std::max(rho, std::abs(o + f * 0.5L - 0.5L) / (1 - std::abs(f)));
    const lc p(1.0L / 3, 1.0L / 3);
    std::vector<int> address;
    const long double clear = rest_distance(maps, 0, 1, address, rho, p);
    // The 800 x 600 picture at zoom 1e3 reaches 500 / 768e3 units from p.
    ASSERT_GT(clear, 1e-3L) << "another part of the dragon comes near p";

    const zoom::curve& c = named("dragon");
    // 1/3 to 160 digits: at zoom 1e120 (7.68e122 px per unit) the rest moves no pixel.
    const std::string third = "0." + std::string(160, '3');
    for (const auto& [z, z4] : {std::pair{"1e3", "4e3"}, {"1e50", "4e50"}, {"1e100", "4e100"}, {"2.5e119", "1e120"}}) {
        SCOPED_TRACE(std::string("zoom ") + z);
        const zoom::view near_view{800, 600, third, third, z, zoom::depth_pixel};
        const zoom::view far_view{800, 600, third, third, z4, zoom::depth_pixel};
        ASSERT_EQ(zoom::check_view(c, near_view), "");
        ASSERT_EQ(zoom::check_view(c, far_view), "");
        zoom::stats st;
        const image a = drawn(c, near_view, &st);
        const image b = drawn(c, far_view);
        ASSERT_TRUE(st.complete);
        EXPECT_GT(a.count(), 10000);  // the dragon fills much of the window
        const std::string name = std::string("dragon_") + z;
        EXPECT_EQ(far_pixels(a, b), "") << save_pbm(a, name + "_a") << " " << save_pbm(b, name + "_b");
        EXPECT_EQ(far_pixels(b, a), "");
        EXPECT_LE(differing(a, b), 2 * ties_max) << "of " << a.count() << " lit";
    }
}

TEST(FlaggedView, ShapesThatCannotBeDrawnAreRefused)
{
    zoom::curve c = named("dragon");
    const zoom::view v;
    c.flags = "prp";
    EXPECT_EQ(zoom::check_view(c, v).rfind("flags: 3 letters for 2", 0), 0u);
    c.flags = "pr";
    c.initiator = {{0, 0}, {0, 0}};
    EXPECT_EQ(zoom::check_view(c, v).rfind("initiator: segment 1 has no length", 0), 0u);
}

}  // namespace
