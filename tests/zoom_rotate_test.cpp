// A rotated view is the curve turned about the centre: a quarter turn
// is the unturned picture turned, pixel for pixel, at zoom 1 and deep;
// any other angle lights the pixels near the curve turned by a
// computation of the test's own, in long double; the trace turns with
// the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/named.h"
#include "zoom/view.h"
#include "zoom_support.h"

namespace {

using namespace zoom_test;

// The picture turned a quarter counterclockwise `quarters` times
// (negative: clockwise): pixel (x, y) of a w x h picture goes to
// (y, w - 1 - x) of the h x w one.
image turned(image a, int quarters)
{
    for (int q = ((quarters % 4) + 4) % 4; q > 0; --q) {
        image b{a.height, a.width, std::vector<std::uint8_t>(a.pix.size())};
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                b.pix[static_cast<std::size_t>(a.width - 1 - x) * static_cast<std::size_t>(b.width) +
                      static_cast<std::size_t>(y)] = a.lit(x, y);
        a = b;
    }
    return a;
}

// A whole number as exact decimal text.
std::string exact_text(double whole)
{
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0).ptr);
}

zoom::curve named(const char* name)
{
    zoom::curve c = find_named_curve(name)->c;
    EXPECT_EQ(fit_curve(c, curve_default_depth(c), picture_width, picture_height), "");
    return c;
}

// The turned picture is 200 x 150, min(200/800, 150/600) = 1/4, at zoom
// 3 z; one turned by an odd number of quarters is compared with the
// unturned 150 x 200 picture, min(150/800, 200/600) = 3/16, at zoom 4 z:
// the same pixels per unit, 3 z scale / 4, to the last bit when z is a
// power of two. Both middles lie between pixels.
struct quarter_case {
    const char* what;
    zoom::curve c;
    int depth;
    double z;                       // a power of two
    std::vector<int> address;       // the centre: the start of this part (zoom_support.h, part_start),
                                    // a curve point of a plain curve; for hilbert a point of its square
    double off_x, off_y;            // moved off it by this many pixels
};

zoom::view quarter_view(const quarter_case& t, int width, int height, double zoom_factor)
{
    zoom::view v;
    v.width = width;
    v.height = height;
    v.depth = t.depth;
    v.zoom = exact_text(zoom_factor * t.z);
    const double k = 0.75 * t.z * t.c.scale;
    const auto [x, y] = part_start(t.c, t.address);
    v.center_x = moved(x, t.off_x, k);
    v.center_y = moved(y, t.off_y, k);
    return v;
}

// A limit picture turns exactly on the curve's grid as well as off it:
// it lights each pixel whose closed square the curve meets, a rule that
// a quarter turn keeps. A stage turns exactly only with its centre off
// the pixel grid, where no end of a line lies on a pixel's edge: such an
// end is rounded to one side, and after a quarter turn to the other.
// Stages of the Koch curve are left to the check below: the line walk
// breaks a tie between two pixels toward the end with the lower
// coordinate, which a half turn swaps, so a slanted line may take the
// other pixel at a tie. A limit picture's chords are at most a pixel
// long, with no pixel between their ends to tie.
const std::vector<quarter_case>& quarter_cases()
{
    static const std::vector<quarter_case> cases = {
        {"triangular bump at depth pixel", preset_curve(1), zoom::depth_pixel, 1, {1, 2}, 0.2137, -0.3719},
        {"triangular bump at depth pixel, deep", preset_curve(1), zoom::depth_pixel, std::ldexp(1.0, 133),
         {1, 2, 0, 3, 1, 1, 2, 0, 3, 2}, 0.2137, -0.3719},
        {"hilbert at depth pixel", named("hilbert"), zoom::depth_pixel, 1, {1}, 0.2137, -0.3719},
        {"hilbert at depth pixel on its grid", named("hilbert"), zoom::depth_pixel, 1, {}, 0, 0},
        {"hilbert at depth pixel, deep", named("hilbert"), zoom::depth_pixel, std::ldexp(1.0, 133),
         {1, 2, 0, 3, 1, 1, 2, 0, 3, 2}, 0.2137, -0.3719},
        {"hilbert stage 5", named("hilbert"), 5, 2, {2}, 0.2137, -0.3719},
    };
    return cases;
}

TEST(Rotate, AQuarterTurnTurnsThePicturePixelForPixel)
{
    for (const quarter_case& t : quarter_cases()) {
        const image plain = drawn(t.c, quarter_view(t, 200, 150, 3));
        const image upright = drawn(t.c, quarter_view(t, 150, 200, 4));
        ASSERT_GT(plain.count(), 100) << t.what;  // the curve is in view
        for (const double degrees : {90.0, 180.0, 270.0, -90.0, 450.0}) {
            zoom::view v = quarter_view(t, 200, 150, 3);
            v.rotate = degrees;
            const int quarters = static_cast<int>(degrees / 90);
            const image got = drawn(t.c, v);
            const image want = quarters % 2 == 0 ? turned(plain, quarters) : turned(upright, quarters);
            EXPECT_EQ(differing(got, want), 0) << t.what << " turned " << degrees << " degrees "
                                               << save_pbm(got, "rotate") << " " << save_pbm(want, "rotate_want");
        }
    }
}

// Other angles: the limit picture's pixels lie near points of the limit
// curve turned in long double, and cover them; a stage's lines are those
// of the turned leaves.
TEST(Rotate, AnyAngleLightsTheTurnedCurve)
{
    const zoom::curve koch = preset_curve(1);
    const zoom::curve dragon = named("dragon");
    const struct {
        const char* what;
        const zoom::curve& c;
        int depth;
        const char* zoom;
        std::vector<int> address;
        double rotate;
    } cases[] = {
        {"triangular bump", koch, zoom::depth_pixel, "1", {1, 2}, 30},
        {"dragon", dragon, zoom::depth_pixel, "3", {1, 0}, -137.25},
        {"triangular bump stage 4", koch, 4, "1", {1, 2}, 30},
        {"triangular bump stage 4, a half turn", koch, 4, "1", {1, 2}, 180},
        {"dragon stage 7", dragon, 7, "2", {1, 0}, 1000030.5},
    };
    for (const auto& t : cases) {
        zoom::view v;
        v.width = 240;
        v.height = 180;
        v.depth = t.depth;
        v.zoom = t.zoom;
        v.rotate = t.rotate;
        const double k = std::stod(t.zoom) * t.c.scale * 0.3;  // min(240/800, 180/600)
        const auto [x, y] = part_start(t.c, t.address);
        v.center_x = moved(x, 0.2137, k);
        v.center_y = moved(y, -0.3719, k);
        const image got = drawn(t.c, v);
        ASSERT_GT(got.count(), 50) << t.what;
        if (t.depth == zoom::depth_pixel) {
            const point_check r = check_points(got, limit_points(t.c, v), 1, 2);
            EXPECT_EQ(r.stray, 0) << t.what << r.where << " " << save_pbm(got, "rotate");
            EXPECT_EQ(r.uncovered, 0) << t.what << r.where << " " << save_pbm(got, "rotate");
        } else {
            const leaf_check r = check_against(got, reference_leaves(t.c, v));
            EXPECT_EQ(r.missing, 0) << t.what << r.where << " " << save_pbm(got, "rotate");
            EXPECT_EQ(r.stray, 0) << t.what << r.where;
            EXPECT_EQ(r.gaps, 0) << t.what << r.where;
        }
    }
}

// Whether every lit pixel of `a` that the turn about the middle by
// `degrees` (counterclockwise) takes 3 px or more inside `b` lands within
// 2 px (Chebyshev) of a lit pixel of b; the first few that do not. A lit
// pixel lies within 1/8 px of the curve, so within 0.84 px of a curve
// point from its centre, and that point lights b's pixel within 0.5 px
// of it.
std::string far_after_turn(const image& a, const image& b, double degrees)
{
    const double turn = degrees * std::numbers::pi / 180, c = std::cos(turn), s = std::sin(turn);
    const double ax = (a.width - 1) / 2.0, ay = (a.height - 1) / 2.0, bx = (b.width - 1) / 2.0, by = (b.height - 1) / 2.0;
    std::string far;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.lit(x, y))
                continue;
            // y down: counterclockwise on the screen is clockwise in these axes.
            const double u = bx + c * (x - ax) + s * (y - ay), v = by - s * (x - ax) + c * (y - ay);
            const int px = static_cast<int>(std::lround(u)), py = static_cast<int>(std::lround(v));
            if (px < 3 || py < 3 || px >= b.width - 3 || py >= b.height - 3)
                continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = b.lit(px + dx, py + dy);
            if (!near && far.size() < 120)
                far += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return far;
}

// Deep down, where the test's long doubles cannot place the curve (two
// plain curves, whose part starts are curve points), a turned view is the unturned one turned about the middle: each lit
// pixel of either lies near a lit pixel of the other, turned.
TEST(Rotate, ADeepViewTurnsAboutItsMiddle)
{
    for (const char* name : {"koch", "levy"}) {
        const zoom::curve c = named(name);
        zoom::view v;
        v.width = 240;
        v.height = 180;
        v.zoom = "1e40";
        const auto [x, y] = part_start(c, {1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0});
        v.center_x = moved(x, 0.2137, 1e40 * c.scale * 0.3);
        v.center_y = moved(y, -0.3719, 1e40 * c.scale * 0.3);
        const image plain = drawn(c, v);
        for (const double degrees : {30.0, -100.0}) {
            zoom::view t = v;
            t.rotate = degrees;
            const image got = drawn(c, t);
            ASSERT_GT(got.count(), 50) << name;
            EXPECT_EQ(far_after_turn(got, plain, -degrees), "") << name << " " << degrees << " " << save_pbm(got, "rotate");
            EXPECT_EQ(far_after_turn(plain, got, degrees), "") << name << " " << degrees << " " << save_pbm(got, "rotate");
        }
    }
}

// The trace, whose segments an SVG view writes, turns as the picture
// does: a quarter turn of a square view moves each segment's ends by
// (x, y) -> (y, w - 1 - x), to the rounding of the fine levels.
TEST(Rotate, TheTraceTurnsWithThePicture)
{
    const zoom::curve c = preset_curve(1);
    zoom::view v;
    v.width = v.height = 160;
    v.depth = 5;
    const auto [x, y] = part_start(c, {1, 2});
    v.center_x = moved(x, 0.2137, c.scale * 0.2);
    v.center_y = moved(y, -0.3719, c.scale * 0.2);
    const auto trace = [&](double degrees) {
        zoom::view t = v;
        t.rotate = degrees;
        std::vector<std::array<double, 4>> out;
        zoom::stats st;
        EXPECT_EQ(zoom::trace_view(c, t, colouring{}, [&](double x0, double y0, double x1, double y1, double) {
                      out.push_back({x0, y0, x1, y1});
                  }, st, 0, 1), "");
        return out;
    };
    const auto plain = trace(0), quarter = trace(90);
    ASSERT_EQ(plain.size(), quarter.size());
    ASSERT_FALSE(plain.empty());
    double worst = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto& p = plain[i];
        const std::array<double, 4> want{p[1], 159 - p[0], p[3], 159 - p[2]};
        for (int j = 0; j < 4; ++j)
            worst = std::max(worst, std::abs(quarter[i][static_cast<std::size_t>(j)] - want[static_cast<std::size_t>(j)]));
    }
    EXPECT_LT(worst, 1e-9);
}

}  // namespace
