// A view is the piece of a larger view that it covers: on the same pixel
// grid, where a picture's edges lie changes nothing inside it. The engine
// cuts a part once its disk lies far enough outside the picture; a part
// cut while it could still light a pixel at the edge is missing from a
// crop whose edge runs through the middle of the larger view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "curve/fit.h"
#include "zoom/view.h"
#include "zoom_support.h"

namespace {

using namespace zoom_test;

// The larger view: min(200/800, 150/600) = 1/4, so at zoom Z a curve
// unit is Z * scale / 4 pixels.
constexpr int big_width = 200, big_height = 150;

// The crops: their zoom is the larger view's times `factor`, and
// min(W/800, H/600) = 1 / (4 factor), so they have the same pixels per
// unit. Odd sides put a crop's middle on a pixel centre, even ones
// between pixels.
struct crop_shape {
    int width, height, factor;
};
constexpr crop_shape shapes[] = {
    {101, 75, 2},  // min(0.12625, 0.125)
    {50, 38, 4},   // min(0.0625, 0.0633)
    {25, 19, 8},   // min(0.03125, 0.0317)
};

// Pixels of the larger view kept clear around each crop, so that what it
// cuts at its own edges is far from the crop.
constexpr int clearance = 4;

// The larger view's centre lies off the chosen curve point by an odd
// fraction of a pixel, so that no curve point whose place the arithmetic
// keeps exact (the presets' points are short binary fractions) lands on a
// rounding boundary, where the two pictures could round it differently
// in the last bit.
constexpr double off_grid_x = 0.2137, off_grid_y = -0.3719;  // pixels

enum side { left, right, top, bottom };

// Where the curve in the larger picture crosses each edge of a rectangle
// inside it: lit pixels in the rectangle's outermost column (row) with a
// lit pixel next to them just outside. Running sums down the columns (for
// the left and right edges) and along the rows make each count a
// difference.
class crossings {
public:
    explicit crossings(const image& big) : w_(big.width)
    {
        const int outward[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (auto& s : sums_)
            s.assign(static_cast<std::size_t>((big.width + 1) * (big.height + 1)), 0);
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                for (int s = left; s <= bottom; ++s) {
                    const int dx = outward[s][0], dy = outward[s][1];
                    bool outside = false;  // one of the three pixels beyond the edge
                    for (int t = -1; t <= 1; ++t)
                        outside = outside || big.lit(x + dx + t * dy * dy, y + dy + t * dx * dx);
                    const bool down = s == left || s == right;
                    at(s, down ? x : x + 1, down ? y + 1 : y) = at(s, x, y) + (big.lit(x, y) && outside);
                }
    }

    // Crossings of each side of the w x h rectangle with top left (x, y).
    std::array<int, 4> of(int x, int y, int w, int h) const
    {
        return {at(left, x, y + h) - at(left, x, y), at(right, x + w - 1, y + h) - at(right, x + w - 1, y),
                at(top, x + w, y) - at(top, x, y), at(bottom, x + w, y + h - 1) - at(bottom, x, y + h - 1)};
    }

private:
    int w_;
    std::array<std::vector<int>, 4> sums_;  // crossings before (x, y), down the column or along the row

    int& at(int s, int x, int y) { return sums_[s][static_cast<std::size_t>(y * (w_ + 1) + x)]; }
    int at(int s, int x, int y) const { return sums_[s][static_cast<std::size_t>(y * (w_ + 1) + x)]; }
};

// Pixels per curve unit as the engine works them out (view.h).
double pixels_per_unit(const zoom::curve& c, const zoom::view& v)
{
    return std::strtod(v.zoom.c_str(), nullptr) * c.scale * std::min(v.width / 800.0, v.height / 600.0);
}

// A view maps curve point (X, Y) to pixel ((W-1)/2 + (X - cx) k,
// (H-1)/2 - (Y - cy) k). For the crop's pixel (i, j) to be the larger
// view's (i + x, j + y), its centre is the larger view's moved by the
// difference of the middles plus the offset, y turned up.
zoom::view crop_of(const zoom::view& big, double k, const crop_shape& s, int x, int y)
{
    const double dx = (s.width - 1) / 2.0 - (big.width - 1) / 2.0 + x;
    const double dy = (s.height - 1) / 2.0 - (big.height - 1) / 2.0 + y;
    return {s.width, s.height, moved(big.center_x, dx, k), moved(big.center_y, -dy, k),
            times(big.zoom, std::to_string(s.factor)), big.depth};
}

// The larger view around curve point (x, y), just off the pixel grid.
zoom::view around(const zoom::curve& c, const std::string& x, const std::string& y, const std::string& z, int depth)
{
    zoom::view v{big_width, big_height, x, y, z, depth};
    const double k = pixels_per_unit(c, v);
    v.center_x = moved(x, off_grid_x, k);
    v.center_y = moved(y, off_grid_y, k);
    return v;
}

// Draws the larger view, then a crop of each shape where the curve
// crosses its edges, and compares each with the piece of the larger
// picture it covers, pixel for pixel. Each crop is placed where it
// crosses most sides that the crops before it did not, then most sides,
// then most often; together they must cross the curve on all four.
void expect_crops_match(const zoom::curve& c, const zoom::view& big_view)
{
    zoom::stats st;
    const image big = drawn(c, big_view, &st);
    ASSERT_TRUE(st.complete) << zoom::check_view(c, big_view);
    const double k = pixels_per_unit(c, big_view);
    const crossings cross(big);
    std::bitset<4> crossed;
    for (const crop_shape& s : shapes) {
        std::tuple<std::size_t, std::size_t, int> best{0, 0, -1};
        int bx = clearance, by = clearance;
        std::bitset<4> sides;
        for (int y = clearance; y + s.height + clearance <= big.height; ++y)
            for (int x = clearance; x + s.width + clearance <= big.width; ++x) {
                const std::array<int, 4> n = cross.of(x, y, s.width, s.height);
                std::bitset<4> here;
                for (int e = left; e <= bottom; ++e)
                    here[e] = n[e] > 0;
                const std::tuple<std::size_t, std::size_t, int> score{(here & ~crossed).count(), here.count(),
                                                                      n[0] + n[1] + n[2] + n[3]};
                if (score > best)
                    best = score, bx = x, by = y, sides = here;
            }
        crossed |= sides;

        const zoom::view v = crop_of(big_view, k, s, bx, by);
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height) + " at (" +
                                 std::to_string(bx) + "," + std::to_string(by) + ")";
        const image crop = drawn(c, v, &st);
        ASSERT_TRUE(st.complete) << what << ": " << zoom::check_view(c, v);
        std::int64_t differing = 0;
        std::string where;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (crop.lit(x, y) != big.lit(x + bx, y + by) && differing++ < 5)
                    where += std::string(crop.lit(x, y) ? " only in the crop" : " not in the crop") + " (" +
                             std::to_string(x) + "," + std::to_string(y) + ")";
        EXPECT_EQ(differing, 0) << what << ":" << where << " " << save_pbm(crop, "crop") << " "
                                << save_pbm(big, "larger");
    }
    EXPECT_TRUE(crossed.all()) << "the crops cross the curve on " << crossed.count() << " sides only";
}

zoom::curve fitted(std::vector<zoom::point> points)
{
    zoom::curve c;
    c.points = std::move(points);
    EXPECT_EQ(fit_curve(c, 6, picture_width, picture_height), "");
    return c;
}

// A curve and the point of it the views are around: the fixed point of
// f_i o f_j, where f_i maps the base segment onto generator segment i.
struct curve_case {
    std::string name;
    zoom::curve c;
    int i, j;
};

// The presets and two own generators, a spike and one of segments of
// uneven lengths and turns. Like the presets', the own generators'
// segments (differences of points) are exact in doubles, so that the
// curve the engine expands is the one whose points centre_of works out,
// down to zoom 1e100. Around the fixed point of f_0 o f_1 presets 5 and
// 8 fill the whole picture from zoom 1e6 on; theirs are the fixed points
// of f_1 (for preset 8 the curve's end), where the region they fill ends.
std::vector<curve_case> curves()
{
    std::vector<curve_case> out;
    for (int k = 1; k <= 8; ++k) {
        const int i = k == 5 || k == 8 ? 1 : 0;
        out.push_back({"preset " + std::to_string(k), preset_curve(k), i, 1});
    }
    out.push_back({"spike", fitted({{0, 0}, {0.4, 0}, {0.5, 0.3}, {0.6, 0}, {1, 0}}), 0, 1});
    out.push_back({"uneven", fitted({{0, 0}, {0.3, 0.375}, {0.55, -0.125}, {1, 0}}), 0, 1});
    return out;
}

// Down to the pixel: every part is at most a pixel when drawn, so a
// crop's edges can only change which parts it keeps.
TEST(Crop, PixelViewIsThePieceOfALargerView)
{
    for (const curve_case& t : curves()) {
        const similarity_centre p = centre_of(t.c, t.i, t.j);
        for (const char* z : {"1", "1e6", "1e100"}) {
            SCOPED_TRACE(t.name + " at zoom " + z);
            expect_crops_match(t.c, around(t.c, p.x, p.y, z, zoom::depth_pixel));
        }
    }
}

// The exact decimal of a double.
std::string exactly(double v)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.80g", v);
    return text;
}

// Stages, whose leaves are lines tens of pixels long or, at zoom 1e100,
// lines more than 1e84 pixels long that meet at a generator point,
// placed by the fixed-point levels. These generators' leaves are all level or upright,
// so a line cut at a picture's edge keeps its pixels; a slanted line cut
// there may be drawn a pixel to the side (its cut end is rounded), which
// the engine allows and a crop would show.
TEST(Crop, StageViewIsThePieceOfALargerView)
{
    const struct {
        int preset, depth;
        const char* zoom;
        int around;  // generator point; -1: the fixed point of f_0 o f_1
    } cases[] = {
        // At zoom 1 a unit is 192 px for presets 2 and 4, 96 px for
        // preset 5: leaves of 192/16 to 192/4 px, 192/9 and 192/27 px,
        // and 96/8 px.
        {2, 2, "1", -1},   {4, 2, "1", -1},   {4, 3, "1", -1},   {5, 3, "1", -1},
        // At zoom 1e6: from 1.92e8 * 4^-11 = 46 px, 1.92e8 * 3^-13 = 120 px, 9.6e7 * 2^-21 = 46 px.
        {2, 11, "1e6", -1}, {4, 13, "1e6", -1}, {5, 21, "1e6", -1},
        {2, 29, "1e100", 1}, {4, 29, "1e100", 2}, {5, 29, "1e100", 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("preset " + std::to_string(t.preset) + " stage " + std::to_string(t.depth) + " at zoom " + t.zoom);
        const zoom::curve c = preset_curve(t.preset);
        const similarity_centre p = centre_of(c, 0, 1);
        const zoom::point g = t.around < 0 ? zoom::point{} : c.points[static_cast<std::size_t>(t.around)];
        const std::string x = t.around < 0 ? p.x : exactly(g.x), y = t.around < 0 ? p.y : exactly(g.y);
        expect_crops_match(c, around(c, x, y, t.zoom, t.depth));
    }
}

}  // namespace
