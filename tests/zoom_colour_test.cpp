// Palette positions deep down: palette cycles along t worked out from
// the exact t of a curve point, a palette spread over the view, and the
// fraction of a fixed value times a large number, each against 700-bit
// arithmetic in the test.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/palette.h"
#include "zoom/fixed.h"
#include "zoom/plan.h"
#include "zoom/view.h"
#include "zoom_support.h"

namespace {

using big = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<700, boost::multiprecision::digit_base_2>>;

// A generator whose dimension is barely above 1 (about 1.006), so that a
// pixel at zoom 1e50 holds some 1e-53 of t: palette cycles of the order
// of 1e50 to 1e51 show there, where a double t (to 1e-17) tells no two
// pixels apart. Its steps 0.35 and 0.3 are not doubles' sums exactly.
const std::vector<zoom::point> low_bump = {{0, 0}, {0.35, 0.05}, {0.65, 0.05}, {1, 0}};

zoom::curve placed(std::vector<zoom::point> points)
{
    zoom::curve c;
    c.points = std::move(points);
    EXPECT_EQ(fit_curve(c, 8, picture_width, picture_height), "");
    return c;
}

// frac(x) of a 700-bit value.
big fraction(const big& x)
{
    return x - floor(x);
}

// How far apart two palette positions are round the cycle: 0 .. 1/2.
double apart(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::fmin(d, 1 - d);
}

// The t of the start of the part that `address` leads to, in 700 bits:
// each child's offset times its parent's share, summed, from the plan's
// shares of a plain generator (orientation 0 throughout) and its single
// figure segment, t from 0 to 1.
big t_of(const zoom::plan& p, const std::vector<int>& address)
{
    big t = 0, share = 1;
    for (const int i : address) {
        const auto n = static_cast<std::size_t>(i);
        t += share * big(p.offset[0][n]);
        share *= big(p.share[0][n]);
    }
    return t;
}

// The drawing of a view in `col`, on `threads` threads.
drawing drawn_in(const zoom::curve& c, const zoom::view& v, const colouring& col, int threads = 0)
{
    drawing d;
    zoom::stats st;
    EXPECT_EQ(zoom::draw_view(c, v, col, d, st, 0, threads), "");
    EXPECT_TRUE(st.complete);
    return d;
}

colouring rainbow(double cycles, bool span_view = false)
{
    colouring col;
    EXPECT_EQ(read_palette("rainbow", col.stops), "");
    col.cycles = cycles;
    col.span_view = span_view;
    return col;
}

// The eighths of the palette that some lit pixel's position falls in.
int eighths_met(const drawing& d)
{
    bool met[8] = {};
    for (std::size_t i = 0; i < d.pixels(); ++i)
        if (d.lit[i])
            met[std::min(7, static_cast<int>(d.t[i] * 8))] = true;
    return static_cast<int>(std::count(std::begin(met), std::end(met), true));
}

// Points of the curve deep down, at random addresses 120 children deep,
// each the centre of a 201 x 151 view at zoom 1e50 and 1.5e50 with the
// palette 4e50 times along t: then a pixel along the curve is some 0.01
// of a cycle. The pixels within one of the middle that are lit
// come from parts within a pixel or two of the point along the curve,
// so their positions lie within 0.06 of frac(N t) of the point, t
// worked out here with 700 bits. The two frames of this dive give the
// point the same colour; across a frame the positions go round the
// palette, meeting every eighth of it.
TEST(PaletteCycles, FollowTheExactTOfDeepPoints)
{
    const zoom::curve c = placed(low_bump);
    const double cycles = 4e50;
    std::mt19937 pick(20261217);
    for (int round = 0; round < 4; ++round) {
        std::vector<int> address(120);
        for (int& i : address)
            i = static_cast<int>(pick() % 3);
        const auto [x, y] = zoom_test::part_start(c, address);
        zoom::plan p;
        ASSERT_EQ(zoom::plan_view(c, zoom::view{201, 151, x, y, "1e50", zoom::depth_pixel}, p), "");
        const double expected = static_cast<double>(fraction(big(cycles) * t_of(p, address)));
        std::vector<double> seen;
        for (const char* z : {"1e50", "1.5e50"}) {
            SCOPED_TRACE("point " + std::to_string(round) + ", zoom " + z + ", expected " + std::to_string(expected));
            const drawing d = drawn_in(c, zoom::view{201, 151, x, y, z, zoom::depth_pixel}, rainbow(cycles));
            int near = 0;
            for (int py = 74; py <= 76; ++py)
                for (int px = 99; px <= 101; ++px) {
                    const std::size_t i = static_cast<std::size_t>(py) * 201 + static_cast<std::size_t>(px);
                    if (!d.lit[i])
                        continue;
                    ++near;
                    EXPECT_LT(apart(d.t[i], expected), 0.06) << "pixel " << px << ", " << py << ": " << d.t[i];
                    seen.push_back(d.t[i]);
                }
            EXPECT_GT(near, 0);
            EXPECT_EQ(eighths_met(d), 8);
        }
        ASSERT_FALSE(seen.empty());
        EXPECT_LT(apart(seen.front(), seen.back()), 0.06) << "the two frames of the dive";
    }
}

// Where a double t is exact enough (zoom up to 1e5, N up to 1e3), the
// cycles' positions are frac(N t) of the palette-once picture's t, and a
// span over the view is (t - lo) / (hi - lo) of its lit pixels: the
// fixed-point path and the doubles' path agree to far below a colour
// step. A preset, the dragon (reversed copies) and a stage of a view.
TEST(PaletteCycles, AgreeWithThePaletteOnceWhereDoublesSuffice)
{
    zoom::curve dragon;
    dragon.points = {{0, 0}, {0.5, 0.5}, {1, 0}};
    dragon.flags = "pr";
    ASSERT_EQ(fit_curve(dragon, 12, picture_width, picture_height), "");
    const zoom::curve bump = placed(low_bump);
    const auto [x, y] = zoom_test::part_start(bump, std::vector<int>(12, 1));
    const struct {
        zoom::curve c;
        zoom::view v;
    } cases[] = {
        {bump, {300, 200, x, y, "1e3", zoom::depth_pixel}},
        {dragon, {300, 200, "0.5", "0.5", "1e5", zoom::depth_pixel}},
        {dragon, {300, 200, "0.5", "0.5", "40", 9}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("zoom " + k.v.zoom + ", depth " + std::to_string(k.v.depth));
        const drawing once = drawn_in(k.c, k.v, rainbow(1));
        double lo = 1, hi = 0;
        for (std::size_t i = 0; i < once.pixels(); ++i)
            if (once.lit[i]) {
                lo = std::fmin(lo, once.t[i]);
                hi = std::fmax(hi, once.t[i]);
            }
        ASSERT_LT(lo, hi);
        for (const double n : {2.0, 37.5, 1000.0}) {
            const drawing cycled = drawn_in(k.c, k.v, rainbow(n));
            const drawing spread = drawn_in(k.c, k.v, rainbow(1, true));
            ASSERT_EQ(cycled.lit, once.lit);
            ASSERT_EQ(spread.lit, once.lit);
            double worst = 0, worst_spread = 0;
            for (std::size_t i = 0; i < once.pixels(); ++i)
                if (once.lit[i]) {
                    const double f = n * once.t[i];
                    worst = std::fmax(worst, apart(cycled.t[i], f - std::floor(f)));
                    worst_spread = std::fmax(worst_spread, std::fabs(spread.t[i] - (once.t[i] - lo) / (hi - lo)));
                }
            EXPECT_LT(worst, 1e-9) << n << " cycles";
            // The palette-once t is a double, within some 1e-14 after
            // a few dozen levels: a span of width hi - lo holds it to that
            // over hi - lo.
            EXPECT_LT(worst_spread, 1e-9 + 1e-14 / (hi - lo));
        }
    }
}

// At zoom 1e50, where the picture shows some 1e-51 of t, a span over
// the view still spreads the palette over the lit pixels: their
// positions run from 0 to 1 and meet every eighth of it. With 3 cycles
// over the span they do so three times, still in [0, 1).
TEST(PaletteSpan, SpreadsThePaletteOverADeepView)
{
    const zoom::curve c = placed(low_bump);
    const auto [x, y] = zoom_test::part_start(c, std::vector<int>(100, 1));
    const zoom::view v{201, 151, x, y, "1e50", zoom::depth_pixel};
    for (const double cycles : {1.0, 3.0}) {
        const drawing d = drawn_in(c, v, rainbow(cycles, true));
        double lo = 1, hi = 0;
        for (std::size_t i = 0; i < d.pixels(); ++i)
            if (d.lit[i]) {
                lo = std::fmin(lo, d.t[i]);
                hi = std::fmax(hi, d.t[i]);
            }
        EXPECT_LT(lo, 0.02) << cycles << " cycles";
        EXPECT_GT(hi, 0.98);
        EXPECT_EQ(eighths_met(d), 8);
    }
}

// Cycles and a span give the same positions on any number of threads,
// and cycles the same in bands drawn from one plan, as the page draws.
TEST(PaletteCycles, TheSameOnAnyThreadCountAndInBands)
{
    const zoom::curve c = placed(low_bump);
    const auto [x, y] = zoom_test::part_start(c, std::vector<int>(90, 2));
    const zoom::view v{257, 181, x, y, "1e40", zoom::depth_pixel};
    for (const colouring& col : {rainbow(3.7e40), rainbow(1, true)}) {
        const drawing one = drawn_in(c, v, col, 1);
        for (const int threads : {2, 3, 7}) {
            const drawing d = drawn_in(c, v, col, threads);
            ASSERT_EQ(d.lit, one.lit) << threads << " threads";
            for (std::size_t i = 0; i < d.pixels(); ++i) {
                if (d.lit[i]) {
                    ASSERT_EQ(d.t[i], one.t[i]) << threads << " threads, pixel " << i;
                }
            }
        }
        if (col.span_view)
            continue;  // a band holds t less the view's origin: spread once the frame is whole
        zoom::plan p;
        ASSERT_EQ(zoom::plan_view(c, v, p), "");
        for (const auto& [top, bottom] : {std::pair{0, 70}, {70, 71}, {71, v.height}}) {
            drawing band;
            zoom::stats st;
            ASSERT_EQ(zoom::draw_band(p, top, bottom, col, band, st), "");
            const std::size_t first = static_cast<std::size_t>(top) * static_cast<std::size_t>(v.width);
            for (std::size_t i = 0; i < band.pixels(); ++i) {
                ASSERT_EQ(band.lit[i], one.lit[first + i]) << "rows " << top << " to " << bottom;
                if (band.lit[i]) {
                    ASSERT_EQ(band.t[i], one.t[first + i]) << "rows " << top << " to " << bottom;
                }
            }
        }
    }
}

// A fixed value of 512 bits, 440 of them below the point, from random
// limbs, times N from 1e-3 to 1e120: its fraction within 2^-60 of the
// 700-bit one (the product has at most 512 + 53 bits).
TEST(FixedPoint, FractionOfAProductIsExact)
{
    std::mt19937_64 pick(7);
    for (int round = 0; round < 20; ++round) {
        zoom::fixed v;
        big value = 0;
        for (int i = 0; i < zoom::fixed_limbs; ++i) {
            // Values from 0 up to 2^24: 16 bits of the top limb, 8 places above the point.
            v.w[static_cast<std::size_t>(i)] = i == zoom::fixed_limbs - 1 ? pick() % (1u << 16) : pick();
            value += ldexp(big(v.w[static_cast<std::size_t>(i)]), 64 * i - zoom::fixed_fraction_bits);
        }
        for (const double n : {1e-3, 0.7, 1.0, 3.0, 12345.678, 1e20, 1.2345e50, 9.87e99, 1e120}) {
            const double expected = static_cast<double>(fraction(big(n) * value));
            EXPECT_LT(apart(zoom::fraction_of_product(v, n), expected), std::ldexp(1.0, -60))
                << "round " << round << ", n " << n;
        }
    }
}

}  // namespace
