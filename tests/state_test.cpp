// The presets and the pixel mapping of curve points.
#include <gtest/gtest.h>

#include "curve/state.h"
#include "curve/walk.h"

namespace {

TEST(Presets, EveryGeneratorRunsFromOriginToUnitPoint)
{
    for (int k = 1; k <= 8; ++k) {
        apply_preset(k);
        SCOPED_TRACE("preset " + std::to_string(k));
        EXPECT_GE(br, 2);
        EXPECT_LE(br, 31);
        EXPECT_LE(nmax, 29);
        EXPECT_EQ(xx1[0], 0.0);
        EXPECT_EQ(yy1[0], 0.0);
        EXPECT_EQ(xx1[br], 1.0);
        EXPECT_EQ(yy1[br], 0.0);
    }
}

// The six-decimal values are kept as written, not as exact thirds.
TEST(Presets, KeepSixDecimalValuesAsWritten)
{
    apply_preset(1);
    EXPECT_EQ(xx1[1], 0.333333);
    EXPECT_NE(xx1[1], 1.0 / 3.0);
    EXPECT_EQ(yy1[2], 0.288675);
    apply_preset(4);
    EXPECT_EQ(yy1[2], 0.333333);
    EXPECT_EQ(xx1[4], 0.666667);
}

TEST(Presets, ApplyCopiesPlacementAndDepthLimit)
{
    struct row { int k, nmax, br, ixc, iyc; double scale; };
    const row rows[] = {
        {1, 7, 4, 16, 400, 768},  {2, 8, 7, 16, 300, 768},  {3, 9, 3, 16, 300, 768},
        {4, 7, 5, 16, 480, 768},  {5, 9, 4, 280, 440, 384}, {6, 12, 2, 16, 400, 768},
        {7, 18, 2, 210, 440, 384}, {8, 21, 2, 140, 420, 384},
    };
    for (const row& r : rows) {
        apply_preset(r.k);
        EXPECT_EQ(nmax, r.nmax) << r.k;
        EXPECT_EQ(br, r.br) << r.k;
        EXPECT_EQ(ixc, r.ixc) << r.k;
        EXPECT_EQ(iyc, r.iyc) << r.k;
        EXPECT_EQ(scale, r.scale) << r.k;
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
