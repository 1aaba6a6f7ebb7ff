// The presets and the pixel mapping of curve points.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/state.h"
#include "app/walk.h"

namespace {

struct preset_row {
    int nmax, br;
    std::vector<std::pair<double, double>> points;  // 0 .. br
    int ixc, iyc;
    double scale;
};

// The table of the eight curves as published, key 1 first. The
// coordinates are six-decimal values, kept as written: 0.333333 is not
// a third, and the pictures depend on it to the pixel.
const preset_row published[] = {
    {7, 4, {{0, 0}, {0.333333, 0}, {0.5, 0.288675}, {0.666667, 0}, {1, 0}}, 16, 400, 768},
    {8, 7, {{0, 0}, {0.25, 0}, {0.25, 0.25}, {0.5, 0.25}, {0.5, -0.25}, {0.75, -0.25}, {0.75, 0}, {1, 0}},
     16, 300, 768},
    {9, 3, {{0, 0}, {0.375, -0.216506}, {0.625, 0.216506}, {1, 0}}, 16, 300, 768},
    {7, 5, {{0, 0}, {0.333333, 0}, {0.333333, 0.333333}, {0.666667, 0.333333}, {0.666667, 0}, {1, 0}},
     16, 480, 768},
    {9, 4, {{0, 0}, {0, 0.5}, {0.5, 0.5}, {0.5, 0}, {1, 0}}, 280, 440, 384},
    {12, 2, {{0, 0}, {0.5, 0.18}, {1, 0}}, 16, 400, 768},
    {18, 2, {{0, 0}, {0.5, 0.5}, {1, 0}}, 210, 440, 384},
    {21, 2, {{0, 0}, {0.25, 0.433013}, {1, 0}}, 140, 420, 384},
};

TEST(Presets, ApplyLoadsThePublishedRow)
{
    for (int k = 1; k <= 8; ++k) {
        const preset_row& r = published[k - 1];
        SCOPED_TRACE("preset " + std::to_string(k));
        apply_preset(k);
        EXPECT_EQ(nmax, r.nmax);
        ASSERT_EQ(br, r.br);
        ASSERT_EQ(r.points.size(), std::size_t(r.br) + 1);
        for (int i = 0; i <= br; ++i) {
            EXPECT_EQ(xx1[i], r.points[i].first) << "point " << i;
            EXPECT_EQ(yy1[i], r.points[i].second) << "point " << i;
        }
        EXPECT_EQ(ixc, r.ixc);
        EXPECT_EQ(iyc, r.iyc);
        EXPECT_EQ(scale, r.scale);
    }
}

// Entries beyond br keep the previous curve's values, and nn is the
// caller's to reset.
TEST(Presets, ApplyLeavesDepthAndEntriesBeyondBrUntouched)
{
    apply_preset(2);
    nn = 5;
    apply_preset(1);
    EXPECT_EQ(nn, 5);
    EXPECT_EQ(br, 4);
    EXPECT_EQ(xx1[5], 0.75);
    EXPECT_EQ(yy1[5], -0.25);
    EXPECT_EQ(xx1[6], 0.75);
    EXPECT_EQ(yy1[6], 0.0);
    EXPECT_EQ(xx1[7], 1.0);
    EXPECT_EQ(xx1[4], 1.0);
    EXPECT_EQ(yy1[4], 0.0);
}

struct mapped { int preset; double x, y; int px, py; };

// Worked by hand: px = trunc((ixc + x * scale) + 0.5), py likewise with
// iyc - y * scale.
TEST(PixelMapping, MapsCurvePointsOfThePresets)
{
    const mapped cases[] = {
        {1, 0.5, 0.288675, 400, 178},     // 400.5, 178.7976
        {1, 0.333333, 0, 272, 400},       // 272.4997
        {1, 0.666667, 0, 528, 400},       // 528.5003
        {1, 1, 0, 784, 400},
        {3, 0.375, -0.216506, 304, 466},  // 304.5, 466.7766
        {5, 0, 0.5, 280, 248},            // 280.5, 248.5
        {8, 0.25, 0.433013, 236, 254},    // 236.5, 254.2230
    };
    for (const mapped& c : cases) {
        apply_preset(c.preset);
        EXPECT_EQ(pixel_x(c.x), c.px) << c.preset << ": " << c.x;
        EXPECT_EQ(pixel_y(c.y), c.py) << c.preset << ": " << c.y;
    }
}

// Truncation goes toward zero: -0.7 becomes 0, not -1.
TEST(PixelMapping, TruncatesTowardZero)
{
    ixc = 0;
    iyc = 0;
    scale = 1;
    EXPECT_EQ(pixel_x(-1.2), 0);
    EXPECT_EQ(pixel_x(-1.6), -1);
    EXPECT_EQ(pixel_x(-2.5), -2);
    EXPECT_EQ(pixel_y(1.2), 0);
    EXPECT_EQ(pixel_y(2.6), -2);
    EXPECT_EQ(pixel_x(2.5), 3);
    EXPECT_EQ(pixel_y(-2.5), 3);
}

}  // namespace
