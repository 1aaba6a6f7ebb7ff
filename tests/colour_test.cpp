// Colour along the curve: reading colours and palettes, the colour at t,
// and t itself, the curve's natural parameter, worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "curve/drawing.h"
#include "curve/named.h"
#include "curve/palette.h"
#include "curve/stage.h"

namespace {

std::string hex(rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

colouring with_palette(const std::string& p)
{
    colouring col;
    EXPECT_EQ(read_palette(p, col.stops), "") << p;
    return col;
}

TEST(Colours, ReadColoursAndRefuseOthers)
{
    const struct {
        const char* text;
        const char* want;  // "" when refused
    } cases[] = {
        {"#12ab9F", "#12ab9f"}, {"#abc", "#aabbcc"}, {"black", "#000000"}, {"white", "#ffffff"},
        {"yellow", "#ffff00"},  {"red", "#ff0000"},  {"green", "#00ff00"}, {"blue", "#0000ff"},
        {"cyan", "#00ffff"},    {"magenta", "#ff00ff"}, {"", ""},        {"#12345", ""},
        {"#1234567", ""},       {"12ab9f", ""},      {"#12ab9g", ""},     {"Red", ""},
        {"<b>", ""},
    };
    for (const auto& t : cases) {
        rgb c{1, 2, 3};
        const std::string why = read_colour(t.text, c);
        if (*t.want) {
            EXPECT_EQ(why, "") << t.text;
            EXPECT_EQ(hex(c), t.want) << t.text;
        } else {
            EXPECT_NE(why.find("is not a colour"), std::string::npos) << t.text << ": " << why;
            EXPECT_EQ(why.find('\n'), std::string::npos);
        }
    }
}

TEST(Colours, PalettesByNameAndStops)
{
    // The published ends of viridis and magma.
    EXPECT_EQ(hex(with_palette("viridis").at(0)), "#440154");
    EXPECT_EQ(hex(with_palette("viridis").at(1)), "#fde725");
    EXPECT_EQ(hex(with_palette("magma").at(0)), "#000004");
    EXPECT_EQ(hex(with_palette("magma").at(1)), "#fcfdbf");
    EXPECT_EQ(with_palette("viridis").stops.size(), 256u);
    // The hue circle from red: yellow a fifth of the way, magenta at the end.
    const colouring rainbow = with_palette("rainbow");
    EXPECT_EQ(hex(rainbow.at(0)), "#ff0000");
    EXPECT_EQ(hex(rainbow.at(0.2)), "#ffff00");
    EXPECT_EQ(hex(rainbow.at(0.1)), "#ff8000");  // 127.5 rounds to 128
    EXPECT_EQ(hex(rainbow.at(1)), "#ff00ff");
    // Three stops spread evenly: t = 1/4 is halfway between the first two.
    const colouring three = with_palette("#000000,#ffffff,#ff0000");
    EXPECT_EQ(hex(three.at(0.25)), "#808080");
    EXPECT_EQ(hex(three.at(0.5)), "#ffffff");
    EXPECT_EQ(hex(three.at(0.75)), "#ff8080");
    EXPECT_EQ(hex(three.at(-1)), "#000000");  // held to 0 .. 1
    EXPECT_EQ(hex(three.at(2)), "#ff0000");

    std::vector<rgb> stops;
    EXPECT_NE(read_palette("plasma", stops).find("is not a palette"), std::string::npos);
    EXPECT_NE(read_palette("#ff0000", stops).find("needs two or more colours"), std::string::npos);
    EXPECT_NE(read_palette("#ff0000,", stops).find("palette stop 2"), std::string::npos);
    EXPECT_NE(read_palette("red,nope", stops).find("palette stop 2: 'nope' is not a colour"), std::string::npos);
}

// The names the page offers are the names read_colour and read_palette
// take, and the ones their messages list.
TEST(Colours, NamesAreTheOnesRead)
{
    const std::vector<std::string> colours = {"black", "white", "yellow", "red", "green", "blue", "cyan", "magenta"};
    EXPECT_EQ(colour_names(), colours);
    for (const std::string& name : colour_names()) {
        rgb c{1, 2, 3};
        EXPECT_EQ(read_colour(name, c), "") << name;
    }
    rgb c;
    EXPECT_NE(read_colour("nope", c).find("give #rrggbb, #rgb or black, white, yellow, red, green, blue, cyan or magenta"),
              std::string::npos);
    const std::vector<std::string> palettes = {"rainbow", "viridis", "magma"};
    EXPECT_EQ(palette_names(), palettes);
    std::vector<rgb> stops;
    for (const std::string& name : palette_names()) {
        EXPECT_EQ(read_palette(name, stops), "") << name;
        EXPECT_GE(stops.size(), 2u) << name;
    }
    EXPECT_NE(read_palette("plasma", stops).find("give rainbow, viridis, magma or two or more colours"),
              std::string::npos);
}

// A background is a colour or none; the last given counts.
TEST(Colours, BackgroundIsAColourOrNone)
{
    colouring col;
    EXPECT_EQ(read_background("none", col), "");
    EXPECT_TRUE(col.transparent);
    EXPECT_EQ(read_background("#123", col), "");
    EXPECT_FALSE(col.transparent);
    EXPECT_EQ(hex(col.background), "#112233");
    EXPECT_NE(read_background("None", col).find("'None' is not a colour"), std::string::npos);
    EXPECT_NE(read_background("", col).find("; or none for no background"), std::string::npos);
}

// Four pixels, the second and fourth lit, painted on white and on none:
// on none, RGBA is transparent black off the curve and opaque on it; RGB,
// which has no alpha, keeps the background's colour. Indices give the
// curve no entry 0 on none, even where its colour is the background's
// (black, black, white: black at t = 0.1, #cccccc at t = 0.9).
TEST(Colours, PaintingOnNoBackground)
{
    colouring col = with_palette("#000000,#000000,#ffffff");
    col.background = {0, 0, 0};
    drawing d;
    clear_drawing(d, 4, 1, col);
    d.lit = {0, 1, 0, 1};
    d.t[1] = 0.1;
    d.t[3] = 0.9;
    const struct {
        bool transparent;
        int channels;
        std::vector<int> want;
    } cases[] = {
        {false, 4, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 204, 204, 204, 255}},
        {true, 4, {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 204, 204, 204, 255}},
        {true, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 204, 204, 204}},
    };
    for (const auto& c : cases) {
        col.transparent = c.transparent;
        std::vector<std::uint8_t> out(4 * 4, 7);
        paint_pixels(d, col, c.channels, out.data());
        out.resize(c.want.size());
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.want) << c.transparent << " " << c.channels;
    }
    std::uint8_t indices[4];
    col.transparent = false;
    paint_indices(d, col, indices);
    EXPECT_EQ(indices[1], 0);  // the first of equals: the background's entry
    col.transparent = true;
    paint_indices(d, col, indices);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);  // colour_table's entry 1 is the palette at t = 0: black
    EXPECT_EQ(indices[2], 0);
    const rgb nearest = colour_table(col)[indices[3]];  // grey: 255 (2 t - 1) at t = (i - 1) / 254
    EXPECT_TRUE(nearest.r == nearest.g && nearest.g == nearest.b && std::abs(nearest.r - 204) <= 1) << hex(nearest);
}

// As many stops as the named tables hold, and no more.
TEST(Colours, PalettesTakeUpTo256Stops)
{
    std::string text = "#000000";
    for (int i = 1; i < 256; ++i)
        text += ",#ffffff";
    std::vector<rgb> stops;
    EXPECT_EQ(read_palette(text, stops), "");
    EXPECT_EQ(stops.size(), 256u);
    EXPECT_EQ(read_palette(text + ",#ffffff", stops), "a palette takes at most 256 stops");
}

// Each named palette pinned at enough points to catch a stop out of
// place. Rainbow: its six stops on the hue circle at t = k/5, and
// halfway between each two, where the one component that changes is
// 127.5, rounded up. Viridis and magma: every 32nd entry of the published
// tables (van der Walt and Smith's, as matplotlib's _cm_listed.py gives
// them), entry i at t = i/255, each component rounded to 0 .. 255 here.
TEST(Colours, NamedPalettesArePinned)
{
    const colouring rainbow = with_palette("rainbow");
    const char* const stops[] = {"#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#ff00ff"};
    const char* const halves[] = {"#ff8000", "#80ff00", "#00ff80", "#0080ff", "#8000ff"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(hex(rainbow.at(k / 5.0)), stops[k]) << "rainbow at " << k << "/5";
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(hex(rainbow.at((2 * k + 1) / 10.0)), halves[k]) << "rainbow at " << 2 * k + 1 << "/10";

    const struct {
        const char* palette;
        int entry;
        double r, g, b;
    } published[] = {
        {"magma", 0, 0.001462, 0.000466, 0.013866},   {"magma", 32, 0.113094, 0.065492, 0.276784},
        {"magma", 64, 0.316654, 0.071690, 0.485380},  {"magma", 96, 0.512831, 0.148179, 0.507648},
        {"magma", 128, 0.716387, 0.214982, 0.475290}, {"magma", 160, 0.904281, 0.319610, 0.388137},
        {"magma", 192, 0.986700, 0.535582, 0.382210}, {"magma", 224, 0.996898, 0.769591, 0.534892},
        {"magma", 255, 0.987053, 0.991438, 0.749504}, {"viridis", 0, 0.267004, 0.004874, 0.329415},
        {"viridis", 32, 0.278826, 0.175490, 0.483397}, {"viridis", 64, 0.229739, 0.322361, 0.545706},
        {"viridis", 96, 0.172719, 0.448791, 0.557885}, {"viridis", 128, 0.127568, 0.566949, 0.550556},
        {"viridis", 160, 0.157851, 0.683765, 0.501686}, {"viridis", 192, 0.369214, 0.788888, 0.382914},
        {"viridis", 224, 0.678489, 0.863742, 0.189503}, {"viridis", 255, 0.993248, 0.906157, 0.143936},
    };
    for (const auto& p : published) {
        const auto byte = [](double c) { return static_cast<std::uint8_t>(std::lround(c * 255)); };
        const rgb want{byte(p.r), byte(p.g), byte(p.b)};
        EXPECT_EQ(hex(with_palette(p.palette).at(p.entry / 255.0)), hex(want)) << p.palette << " entry " << p.entry;
    }
}

// The remembered colour is `at`'s to the last bit, along the curve (t
// growing in tiny steps, across the rounding steps of every component)
// and jumping about.
TEST(Colours, MemoGivesWhatAtGives)
{
    std::mt19937 pick(7);
    std::uniform_real_distribution<double> any(0, 1);
    for (const char* p : {"viridis", "magma", "rainbow", "#ff0000,#0000ff", "#000,#fff,#08f,#f80"}) {
        const colouring col = with_palette(p);
        colour_memo memo(col);
        long wrong = 0;
        double t = 0;
        for (int i = 0; i < 200000; ++i) {
            t = i % 1000 == 0 ? any(pick) : std::fmin(1, t + 1e-6 * any(pick));
            wrong += !(memo.at(t) == col.at(t));
        }
        for (const double edge : {0.0, 1.0, 0.5, 0.125, 1.0 / 3, 127.5 / 255})
            wrong += !(memo.at(edge) == col.at(edge));
        EXPECT_EQ(wrong, 0) << p;
    }
}

// The leaves' t of a stage, in curve order.
std::vector<double> leaf_t(const curve& c, int depth)
{
    std::vector<double> t;
    walk_stage(c, depth, [&t](double, double, double tm) { t.push_back(tm); });
    return t;
}

// Koch's stage 1 with red to blue: four equal shares, the leaves at
// t = 1/8, 3/8, 5/8, 7/8; red 255 (1 - t) and blue 255 t, rounded:
// 223.125, 159.375, 95.625, 31.875 and back.
TEST(NaturalParameter, KochStageOneRedToBlue)
{
    const std::vector<double> t = leaf_t(find_named_curve("koch")->c, 1);
    ASSERT_EQ(t.size(), 4u);
    const colouring col = with_palette("#ff0000,#0000ff");
    const char* want[] = {"#df0020", "#9f0060", "#60009f", "#2000df"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t[i], (2 * i + 1) / 8.0, 1e-12);
        EXPECT_EQ(hex(col.at(t[i])), want[i]);
    }
}

// A generator of unequal segments: r0 = 1/2 and r1 = sqrt(0.65), D from
// r0^D + r1^D = 1 (bisection here), shares w_j = r_j^D. With the second
// copy reversed, its children come last first: at stage 2 the leaves
// lie at w0 w0/2, w0 (w0 + w1/2), then w0 + w1 w1/2, w0 + w1 (w1 + w0/2).
TEST(NaturalParameter, SharesFollowRToTheDAndReversedCopiesRunBackwards)
{
    const double r0 = 0.5, r1 = std::sqrt(0.65);
    double lo = 1, hi = 3;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (std::pow(r0, mid) + std::pow(r1, mid) > 1 ? lo : hi) = mid;
    }
    const double w0 = std::pow(r0, lo), w1 = std::pow(r1, lo);
    ASSERT_NEAR(w0 + w1, 1, 1e-12);
    curve c;
    c.points = {{0, 0}, {0.3, 0.4}, {1, 0}};
    const std::vector<double> plain1 = leaf_t(c, 1);
    ASSERT_EQ(plain1.size(), 2u);
    EXPECT_NEAR(plain1[0], w0 / 2, 1e-12);
    EXPECT_NEAR(plain1[1], w0 + w1 / 2, 1e-12);
    const std::vector<double> plain2 = leaf_t(c, 2);
    EXPECT_NEAR(plain2[2], w0 + w1 * w0 / 2, 1e-12);
    c.flags = "pr";
    const std::vector<double> t = leaf_t(c, 2);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NEAR(t[0], w0 * w0 / 2, 1e-12);
    EXPECT_NEAR(t[1], w0 * (w0 + w1 / 2), 1e-12);
    EXPECT_NEAR(t[2], w0 + w1 * w1 / 2, 1e-12);
    EXPECT_NEAR(t[3], w0 + w1 * (w1 + w0 / 2), 1e-12);
}

// The dragon's stage 2, whose second copy runs backwards: its leaves
// still follow the curve, (0,0) (0,1/2) (1/2,1/2) (1/2,0) (1,0), with t
// growing 1/8, 3/8, 5/8, 7/8 along it.
TEST(NaturalParameter, DragonStageTwoRunsInCurveOrder)
{
    std::vector<std::pair<point, double>> leaves;
    walk_stage(find_named_curve("dragon")->c, 2, [&](double x, double y, double t) { leaves.push_back({{x, y}, t}); });
    const point ends[] = {{0, 0.5}, {0.5, 0.5}, {0.5, 0}, {1, 0}};
    ASSERT_EQ(leaves.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(leaves[i].first.x, ends[i].x);
        EXPECT_EQ(leaves[i].first.y, ends[i].y);
        EXPECT_EQ(leaves[i].second, (2 * i + 1) / 8.0);
    }
}

// An initiator's segments share [0, 1] by their lengths to the power D:
// the twindragon's two sides are equal, so its first half is the first
// dragon; the snowflake's three sides, thirds.
TEST(NaturalParameter, InitiatorSegmentsShareByLength)
{
    const std::vector<double> twin = leaf_t(find_named_curve("twindragon")->c, 1);
    ASSERT_EQ(twin.size(), 4u);
    EXPECT_NEAR(twin[0], 0.125, 1e-12);
    EXPECT_NEAR(twin[3], 0.875, 1e-12);
    const std::vector<double> snow = leaf_t(find_named_curve("snowflake")->c, 0);
    ASSERT_EQ(snow.size(), 3u);
    EXPECT_NEAR(snow[0], 1.0 / 6, 1e-12);
    EXPECT_NEAR(snow[2], 5.0 / 6, 1e-12);
    // A figure of sides 1 and 2 on Koch's curve (D = log 4 / log 3):
    // shares 1 : 2^D.
    curve c = find_named_curve("koch")->c;
    c.initiator = {{0, 0}, {1, 0}, {3, 0}};
    const double d = std::log(4.0) / std::log(3.0), first = 1 / (1 + std::pow(2.0, d));
    const std::vector<double> t = leaf_t(c, 0);
    EXPECT_NEAR(t[0], first / 2, 1e-9);
    EXPECT_NEAR(t[1], first + (1 - first) / 2, 1e-9);
}

}  // namespace
