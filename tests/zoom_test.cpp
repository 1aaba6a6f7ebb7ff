// The view engine's pictures: views that repeat under a similarity of
// the curve at every magnification, and stages against a plain
// long-double expansion and against koch-render's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/presets.h"
#include "render/frame.h"
#include "zoom/view.h"
#include "zoom_frames.h"
#include "zoom_support.h"

namespace {

using namespace zoom_test;

zoom::view pixel_view(const std::string& x, const std::string& y, const std::string& zoom_text)
{
    zoom::view v;
    v.center_x = x;
    v.center_y = y;
    v.zoom = zoom_text;
    v.depth = zoom::depth_pixel;
    return v;
}

// The engine keeps a picture's pixel coordinates to about 1e-9 px (fine
// parts of at most 1e6 px in doubles, a few dozen operations each), so
// two views that are the same in exact arithmetic can only differ where
// a part's end lies that close to a rounding boundary, or its size that
// close to the one-pixel stop: with some 1e4 parts drawn, that is
// expected for none. A few are allowed; each moves a one-pixel part by
// at most one pixel, and so changes at most two pixels.
constexpr std::int64_t half_pixel_ties_max = 4;

// Around the fixed point p of f_i o f_j, the view at zoom Z lambda shows
// the image of the view at zoom Z under f_i o f_j, as long as no other
// part of the curve reaches into it. For these two that holds from zoom
// 10 on: the composed part fills the window, and the nearest other parts
// (for preset 1, those meeting it at its ends, about 0.04 from p) lie
// outside it. Both compositions are pure magnifications, f real: h_1
// and h_2 of preset 1 are mirror images (0.333333 and 0.666667 as
// doubles add up to exactly 1), as are h_0 and h_1 of preset 6. A
// rotation of order 1e-17 rad would not matter either: it moves no
// point of an 800 x 600 picture by more than 1e-14 px.
TEST(SelfSimilarity, MagnifyingByTheFactorGivesTheSamePicture)
{
    const struct {
        int preset, i, j;
    } cases[] = {{1, 1, 2}, {6, 0, 1}};
    for (const auto& s : cases) {
        const zoom::curve c = preset_curve(s.preset);
        const similarity_centre p = centre_of(c, s.i, s.j);
        for (const char* z : {"10", "1e15", "1e50", "1e100"}) {
            SCOPED_TRACE("preset " + std::to_string(s.preset) + " at zoom " + z);
            const zoom::view near_view = pixel_view(p.x, p.y, z);
            const zoom::view far_view = pixel_view(p.x, p.y, times(z, p.lambda));
            ASSERT_EQ(zoom::check_view(c, near_view), "");
            ASSERT_EQ(zoom::check_view(c, far_view), "");
            zoom::stats st;
            const image a = drawn(c, near_view, &st);
            const image b = drawn(c, far_view);
            ASSERT_TRUE(st.complete);
            EXPECT_GT(a.count(), 400);
            bool middle = false;  // the centre is a curve point
            for (int y = 298; y <= 301; ++y)
                for (int x = 398; x <= 401; ++x)
                    middle = middle || a.lit(x, y);
            EXPECT_TRUE(middle);
            const std::string name = "self_similar_" + std::to_string(s.preset) + "_" + z;
            EXPECT_EQ(far_pixels(a, b), "") << save_pbm(a, name + "_a") << " " << save_pbm(b, name + "_b");
            EXPECT_EQ(far_pixels(b, a), "");
            EXPECT_LE(differing(a, b), 2 * half_pixel_ties_max) << "of " << a.count() << " lit";
        }
    }
}

// An own generator placed as koch-render places it, at its default stage.
zoom::curve own_curve(std::vector<zoom::point> points)
{
    zoom::curve c;
    c.points = std::move(points);
    const int depth = default_depth(static_cast<int>(c.points.size()) - 1);
    EXPECT_EQ(fit_curve(c, depth, picture_width, picture_height), "");
    return c;
}

// Generators whose last step g_n - g_n-1 is not a double: 1 - 0.3 needs
// 54 bits. The last one runs along the x axis, so its last map is a pure
// magnification about its fixed point, the curve's end (1, 0).
const std::vector<zoom::point> bump = {{0, 0}, {0.3, 0.1}, {1, 0}};
const std::vector<zoom::point> flat_end = {{0, 0}, {0.3, 0.1}, {0.5, 0.4}, {0.3, 0}, {1, 0}};

// Whether a pixel at most `reach` from the middle one, each way, is lit.
bool lit_near_middle(const image& im, int reach)
{
    bool lit = false;
    for (int y = im.height / 2 - reach; y <= im.height / 2 + reach; ++y)
        for (int x = im.width / 2 - reach; x <= im.width / 2 + reach; ++x)
            lit = lit || im.lit(x, y);
    return lit;
}

// Deep views around the end of a generator with an inexact last step.
// The curve of the generator's own maps ends at (1, 0); maps with the
// steps rounded to doubles end some 1e-16 units away, thousands of
// pixels at these zooms. In a picture of odd size the centre is the
// middle pixel's; the last leaf ends there (to far below a pixel) and
// lights it. The curve runs on from there out of the picture through
// lit pixels that touch (leaves of at most a pixel, with shared ends):
// at least 76 of them from the middle of a 201 x 151 picture.
TEST(DeepView, TheEndOfTheCurveLightsTheMiddlePixel)
{
    const struct {
        const std::vector<zoom::point>& g;
        const char* zoom;
    } cases[] = {{bump, "1e16"}, {bump, "1e50"}, {bump, "1e100"}, {flat_end, "1e100"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(t.g.size()) + " points at zoom " + t.zoom);
        const zoom::curve c = own_curve(t.g);
        const zoom::view v{201, 151, "1", "0", t.zoom, zoom::depth_pixel};
        ASSERT_EQ(zoom::check_view(c, v), "");
        const image got = drawn(c, v);
        EXPECT_TRUE(got.lit(100, 75));
        EXPECT_GE(got.count(), 76);
    }
}

// Points deep inside the curve of a generator with two inexact steps
// (0.4 - 0.1 and 0.1 - 0.4 round as doubles): the start of the
// part at an address of 60 to 120 children drawn with a fixed seed,
// worked out with 700 bits and given as the centre with 125 digits,
// which moves it by less than 1e-12 px even at zoom 1e110. At depth
// pixel the part drawn for a curve point fits a disk of radius 1/2 px,
// so its start lies within 1 px of the point along each axis and
// rounds to a pixel at most one away from the middle one. The curve
// passes through the point and on out of the picture (it is far larger):
// at least 75 lit pixels from there to the nearest edge.
TEST(DeepView, APointOfADeepPartLightsTheMiddle)
{
    const zoom::curve c = own_curve({{0, 0}, {0.3, 0.1}, {0.5, 0.4}, {0.7, 0.1}, {1, 0}});
    std::mt19937 pick(20240611);  // its output, unlike the distributions', is the same everywhere
    for (const char* z : {"1e20", "1e60", "1e110"}) {
        std::vector<int> address(60 + pick() % 61);
        for (int& i : address)
            i = static_cast<int>(pick() % 4);
        const auto [x, y] = part_start(c, address);
        SCOPED_TRACE(std::to_string(address.size()) + " levels deep, zoom " + z + ", centre " + x + ", " + y);
        const zoom::view v{201, 151, x, y, z, zoom::depth_pixel};
        ASSERT_EQ(zoom::check_view(c, v), "");
        const image got = drawn(c, v);
        EXPECT_TRUE(lit_near_middle(got, 1));
        EXPECT_GE(got.count(), 75);
    }
}

// Around the end of `flat_end` the curve repeats under its last map
// f(z) = g_n-1 + (1 - g_n-1) z, a pure magnification about (1, 0) by
// 1 / 0.7 (exactly 2^54 / (2^54 - 0.3 2^54) with 0.3 as the double
// holds it), and so under f o f, whose factor centre_of works out with
// 700 bits. The view at zoom Z lambda shows the image under f o f of
// the view at zoom Z, as long as no other part reaches into it: the
// other children of f and the other parts lie left of x = 0.8, more than
// 0.2 units from the end (over 1500 px at zoom 10). So the two pictures
// are the same but for half-pixel ties, as above. Maps with the last
// step rounded move the end by 2e-16 units, over a pixel at zoom 1e13 and
// twice as much at zoom 2e13: the pictures differ from about zoom 1e12
// on, and deeper ones are empty.
TEST(SelfSimilarity, AroundTheEndOfAnInexactLastStep)
{
    const zoom::curve c = own_curve(flat_end);
    const int last = static_cast<int>(flat_end.size()) - 2;
    const similarity_centre p = centre_of(c, last, last);
    for (const char* z : {"10", "1e12", "1e13", "1e20", "1e60", "1e110"}) {
        SCOPED_TRACE(std::string("zoom ") + z);
        const zoom::view near_view = pixel_view("1", "0", z);
        const zoom::view far_view = pixel_view("1", "0", times(z, p.lambda));
        ASSERT_EQ(zoom::check_view(c, near_view), "");
        ASSERT_EQ(zoom::check_view(c, far_view), "");
        const image a = drawn(c, near_view);
        const image b = drawn(c, far_view);
        EXPECT_GT(a.count(), 400);
        EXPECT_TRUE(lit_near_middle(a, 1));
        const std::string name = std::string("self_similar_end_") + z;
        EXPECT_EQ(far_pixels(a, b), "") << save_pbm(a, name + "_a") << " " << save_pbm(b, name + "_b");
        EXPECT_EQ(far_pixels(b, a), "");
        EXPECT_LE(differing(a, b), 2 * half_pixel_ties_max) << "of " << a.count() << " lit";
    }
}

// Stages drawn at modest zoom, away from the default centre and in
// pictures of other shapes, against the long-double expansion.
TEST(StageView, MatchesAPlainExpansion)
{
    const struct {
        int preset, depth;
        const char *x, *y, *zoom;
        int width, height;
    } cases[] = {
        {1, 6, "0.45", "0.2", "20", 640, 480},        {1, 6, "0.5", "0.288675", "300", 640, 360},
        {5, 6, "0.25", "0.5", "20", 640, 480},        {5, 6, "0.25", "0.5", "300", 500, 600},
        {8, 7, "0.25", "0.433013", "20", 640, 480},   {8, 7, "0.25", "0.433013", "300", 640, 360},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("preset " + std::to_string(t.preset) + " stage " + std::to_string(t.depth) + " at zoom " + t.zoom);
        const zoom::curve c = preset_curve(t.preset);
        zoom::view v{t.width, t.height, t.x, t.y, t.zoom, t.depth};
        ASSERT_EQ(zoom::check_view(c, v), "");
        const image got = drawn(c, v);
        const std::vector<leaf_line> leaves = reference_leaves(c, v);
        const leaf_check r = check_against(got, leaves);
        EXPECT_GT(got.count(), t.height / 2) << "the curve crosses the picture";
        EXPECT_EQ(r.missing, 0) << r.where;
        EXPECT_EQ(r.stray, 0) << r.where;
        EXPECT_EQ(r.gaps, 0) << r.where;
    }
}

// Own generators placed by the fit, one off the origin and growing (its
// first segment is longer than the base), at zoom 1 and around a leaf.
TEST(StageView, OwnGeneratorsMatchAPlainExpansion)
{
    const struct {
        std::vector<zoom::point> g;
        int depth;
    } cases[] = {
        {{{2, 1}, {3, 2}, {4, 1}}, 5},
        {{{0, 0}, {0.3, 0.4}, {0.7, -0.2}, {1, 0}}, 6},
    };
    for (const auto& t : cases) {
        zoom::curve c;
        c.points = t.g;
        ASSERT_EQ(fit_curve(c, t.depth, picture_width, picture_height), "");
        const auto [x, y] = leaf_middle(c, t.depth, 7);
        for (const zoom::view& v : {zoom::view{800, 600, "", "", "1", t.depth}, zoom::view{640, 480, x, y, "40", t.depth}}) {
            SCOPED_TRACE(std::to_string(t.g.size()) + " points, stage " + std::to_string(t.depth) + " at zoom " + v.zoom);
            ASSERT_EQ(zoom::check_view(c, v), "");
            const image got = drawn(c, v);
            const leaf_check r = check_against(got, reference_leaves(c, v));
            EXPECT_GT(got.count(), 200);
            EXPECT_EQ(r.missing + r.stray + r.gaps, 0) << r.where;
        }
    }
}

// Leaves many times longer than the picture, down to ones that only the
// fixed-point levels place: each is drawn as its piece across the picture.
TEST(StageView, DrawsLongLeavesAcrossThePicture)
{
    const struct {
        int preset, depth, leaf;
        const char* zoom;
    } cases[] = {
        {1, 2, 1, "1e3"}, {1, 2, 1, "1e9"}, {3, 1, 1, "1e12"}, {8, 3, 2, "1e7"}, {2, 1, 3, "1e12"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("preset " + std::to_string(t.preset) + " stage " + std::to_string(t.depth) + " at zoom " + t.zoom);
        const zoom::curve c = preset_curve(t.preset);
        const auto [x, y] = leaf_middle(c, t.depth, t.leaf);
        const zoom::view v{640, 480, x, y, t.zoom, t.depth};
        ASSERT_EQ(zoom::check_view(c, v), "");
        const image got = drawn(c, v);
        const leaf_check r = check_against(got, reference_leaves(c, v));
        EXPECT_GT(got.count(), 400) << "a leaf crosses the picture";
        EXPECT_EQ(r.missing + r.stray + r.gaps, 0) << r.where;
    }
}

// At depth pixel the picture is the limit curve: every lit pixel next to
// it, every piece of it in the picture lit. A part is drawn once it fits
// a disk of radius 1/2 px; its ends, curve points, are then at most 1 px
// apart, so they round to the same or neighbouring pixels and its line
// is just those: a lit pixel is within 0.5 px (along each axis) of a
// curve point, within 1 of a reference point q, within 1.5 of q rounded,
// so at most 1 pixel from it. Every curve point lies within 1 px of the
// start of the part drawn for it, whose rounded start is lit: 1.5 px, at
// most 2 pixels from a rounded reference point. A part cut because every
// pixel it could reach was lit passes that too.
TEST(PixelView, IsTheLimitCurve)
{
    const struct {
        int preset;
        const char *x, *y, *zoom;
        int width, height;
    } cases[] = {
        {1, "0.45", "0.2", "20", 640, 480},   {3, "0.5", "0", "3", 640, 360},
        {6, "0.5", "0.18", "1", 800, 600},    {6, "0.303233", "0.250836", "5000", 640, 480},
        {7, "0.6", "0.3", "4", 320, 240},     {8, "0.3", "0.3", "2", 320, 200},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("preset " + std::to_string(t.preset) + " at zoom " + t.zoom);
        const zoom::curve c = preset_curve(t.preset);
        const zoom::view v{t.width, t.height, t.x, t.y, t.zoom, zoom::depth_pixel};
        ASSERT_EQ(zoom::check_view(c, v), "");
        const image got = drawn(c, v);
        const point_check r = check_points(got, limit_points(c, v), 1, 2);
        EXPECT_GT(got.count(), t.height / 2);
        EXPECT_EQ(r.stray + r.uncovered, 0) << r.where;
    }
}

// At zoom 1, 800 x 600 and the default centre, a stage lights the pixels
// of koch-render's picture, but for the half-pixel choices.
TEST(StageView, AtZoomOneIsKochRendersPicture)
{
    for (int k = 1; k <= 8; ++k) {
        const int deep = presets[k - 1].nmax - 1;
        for (const int depth : {3, deep}) {
            SCOPED_TRACE("preset " + std::to_string(k) + " stage " + std::to_string(depth));
            const zoom::curve c = preset_curve(k);
            const zoom::view v{800, 600, "", "", "1", depth};
            const image got = drawn(c, v);
            drawing stage;
            ASSERT_EQ(draw_stage(c, depth, colouring{}, stage), "");
            const image png{800, 600, stage.lit};
            const std::vector<leaf_line> leaves = reference_leaves(c, v);
            const leaf_check r = check_against(got, leaves);
            const leaf_check rp = check_against(png, leaves);
            EXPECT_EQ(r.missing + r.stray + r.gaps, 0) << r.where;
            EXPECT_EQ(rp.missing + rp.stray + rp.gaps, 0) << "koch-render's own picture:" << rp.where;
            EXPECT_EQ(far_pixels(got, png), "");
            EXPECT_EQ(far_pixels(png, got), "");
            const std::int64_t diff = differing(got, png);
            EXPECT_LE(diff, r.unsure);
        }
    }
}

}  // namespace

namespace {

using namespace zoom_test;

// The page's frame, checked and drawn in one call, is the mask's picture
// in colour: yellow (255, 255, 0) where the mask has 1, opaque black
// elsewhere, with the same statistics.
TEST(RgbaFrame, IsTheMaskInColour)
{
    const struct {
        int preset;
        zoom::view v;
    } cases[] = {
        {1, zoom::view{320, 200, "", "", "1", zoom::depth_pixel}},
        {7, zoom::view{97, 61, "0.5", "0.5", "40", zoom::depth_pixel}},
        {2, zoom::view{160, 120, "", "", "1", 3}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("preset " + std::to_string(t.preset));
        const curve c = preset_curve(t.preset);
        zoom::stats mask_stats;
        const image mask = drawn(c, t.v, &mask_stats);
        std::vector<std::uint8_t> rgba(mask.pix.size() * 4, 77);
        zoom::stats st;
        ASSERT_EQ(zoom_frames::rgba(c, t.v, {}, rgba.data(), st, 0, 1), "");
        EXPECT_EQ(st.lit, mask_stats.lit);
        EXPECT_EQ(st.parts, mask_stats.parts);
        EXPECT_GT(st.lit, 0);
        std::int64_t wrong = 0;
        for (std::size_t i = 0; i < mask.pix.size(); ++i) {
            const std::uint8_t want[] = {static_cast<std::uint8_t>(mask.pix[i] ? 255 : 0),
                                         static_cast<std::uint8_t>(mask.pix[i] ? 255 : 0), 0, 255};
            wrong += !std::equal(want, want + 4, rgba.begin() + static_cast<std::ptrdiff_t>(4 * i));
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A view that cannot be drawn says why and leaves the caller's memory
// as it was.
TEST(RgbaFrame, RefusesABadViewWithoutWriting)
{
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 77);
    zoom::stats st;
    const std::string why =
        zoom_frames::rgba(preset_curve(1), zoom::view{16, 16, "", "", "1e200", zoom::depth_pixel}, {}, rgba.data(), st);
    EXPECT_NE(why.find("zoom"), std::string::npos) << why;
    EXPECT_EQ(std::count(rgba.begin(), rgba.end(), 77), static_cast<std::ptrdiff_t>(rgba.size()));
}

}  // namespace
