// Lines of a chosen width: a pixel's share covered by the stroke, against
// the share worked out by hand for a straight line, and for a curve that
// fills a square; aliased widths light whole pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "curve/fit.h"
#include "curve/named.h"
#include "draw/stroke.h"

namespace {

// The base segment alone (stage 0 of a two-point generator), 100 px per
// unit at zoom 1 in an 800 x 600 picture, centred so that the line runs
// along pixel row 300 + the given offset.
zoom::curve segment()
{
    zoom::curve c;
    c.points = {{0, 0}, {1, 0}};
    c.scale = 100;
    return c;
}

zoom::view segment_view(double offset)
{
    zoom::view v;
    v.width = 80;
    v.height = 40;
    v.center_x = "0.5";
    // k = 100 * min(80/800, 40/600) = 20/3 px per unit; the line's row is
    // (h-1)/2 + cy k.
    char cy[64];
    std::snprintf(cy, sizeof cy, "%.17g", offset / (100.0 * 40 / 600));
    v.center_y = cy;
    v.depth = 0;
    return v;
}

// The share of row r's pixels that a horizontal band [y - w/2, y + w/2]
// covers.
double overlap(double y, double w, int r)
{
    return std::max(0.0, std::min(y + w / 2, r + 0.5) - std::max(y - w / 2, r - 0.5));
}

TEST(Stroke, SmoothStraightLineCoversWhatItsWidthCovers)
{
    for (const double width : {1.0, 2.5, 6.0})
        for (const double offset : {0.0, 0.3, -0.45}) {
            SCOPED_TRACE("width " + std::to_string(width) + " offset " + std::to_string(offset));
            const zoom::view v = segment_view(offset);
            drawing d;
            zoom::stats st;
            ASSERT_EQ(draw_stroked_view(segment(), v, colouring{}, stroke{width, true}, d, st, 1), "");
            ASSERT_TRUE(d.covers);
            const double line_y = (v.height - 1) / 2.0 + offset;
            const int x = v.width / 2;  // far from the segment's ends
            double total = 0;
            for (int r = 0; r < v.height; ++r) {
                const double got = d.lit[static_cast<std::size_t>(r * v.width + x)];
                // A sample row is 1/8 of a pixel: 32 levels.
                EXPECT_NEAR(got, 255 * overlap(line_y, width, r), 40) << "row " << r;
                total += got / 255;
            }
            // Down the column, the stroke covers its width, to a sample
            // row and the rounding of each pixel.
            EXPECT_NEAR(total, width, 0.2);
        }
}

TEST(Stroke, AliasedWidthLightsWholePixelsNearTheLine)
{
    for (const double width : {1.0, 3.0, 7.0}) {
        const zoom::view v = segment_view(0.1);
        drawing d;
        zoom::stats st;
        ASSERT_EQ(draw_stroked_view(segment(), v, colouring{}, stroke{width, false}, d, st, 1), "");
        EXPECT_FALSE(d.covers);
        const int x = v.width / 2;
        int lit = 0;
        for (int r = 0; r < v.height; ++r)
            lit += d.lit[static_cast<std::size_t>(r * v.width + x)];
        // Pixels whose centres lie within width / 2 of the line's pixel.
        EXPECT_EQ(lit, 2 * static_cast<int>(std::floor(width / 2)) + 1) << width;
    }
}

// Hilbert's curve fills a square: every pixel well inside it is wholly
// covered, and the stroke covers the square widened by half the width
// each way, with round corners: s^2 + 4 s w/2 + pi (w/2)^2.
TEST(Stroke, DenseCurveCoversItsRegionAndItsRim)
{
    zoom::curve c = find_named_curve("hilbert")->c;
    ASSERT_EQ(fit_curve(c, curve_default_depth(c), picture_width, picture_height), "");
    zoom::view v;
    v.width = 200;
    v.height = 150;
    v.center_x = "0.5";
    v.center_y = "0.5";
    v.zoom = "0.5";
    const double k = 0.5 * c.scale * std::min(200 / 800.0, 150 / 600.0);  // pixels per unit
    for (const double width : {1.0, 4.0}) {
        drawing d;
        zoom::stats st;
        ASSERT_EQ(draw_stroked_view(c, v, colouring{}, stroke{width, true}, d, st, 2), "");
        double total = 0;
        for (const std::uint8_t a : d.lit)
            total += a / 255.0;
        const double s = k;  // the unit square's side, pixels
        const double expected = s * s + 2 * s * width + M_PI * width * width / 4;
        EXPECT_NEAR(total, expected, 0.02 * expected) << width;
        const int mx = v.width / 2, my = v.height / 2;
        EXPECT_EQ(d.lit[static_cast<std::size_t>(my * v.width + mx)], 255);
    }
}

TEST(Stroke, WidthOutsideItsRangeIsRefused)
{
    for (const double width : {0.2, 64.5, std::nan("")}) {
        drawing d;
        zoom::stats st;
        EXPECT_NE(draw_stroked_view(segment(), segment_view(0), colouring{}, stroke{width, true}, d, st, 1)
                      .find("line width"),
                  std::string::npos);
    }
}

}  // namespace

namespace {

// The page draws a frame in bands: put together, they are the picture,
// share for share and t for t.
TEST(Stroke, BandsMakeThePicture)
{
    zoom::curve c = find_named_curve("dragon")->c;
    ASSERT_EQ(fit_curve(c, curve_default_depth(c), picture_width, picture_height), "");
    zoom::view v;
    v.width = 120;
    v.height = 90;
    colouring col;
    ASSERT_EQ(read_palette("viridis", col.stops), "");
    for (const stroke s : {stroke{1, true}, stroke{3.5, false}, stroke{6, true}}) {
        drawing whole, band;
        zoom::stats st;
        ASSERT_EQ(draw_stroked_view(c, v, col, s, whole, st, 2), "");
        for (const auto& [top, bottom] : {std::pair{0, 7}, std::pair{7, 50}, std::pair{50, 90}}) {
            ASSERT_EQ(draw_stroked_band(c, v, col, s, top, bottom, band, st), "");
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < v.width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y * v.width + x), k = static_cast<std::size_t>((y - top) * v.width + x);
                    ASSERT_EQ(whole.lit[i], band.lit[k]) << x << "," << y;
                    if (whole.lit[i] != 0) {
                        ASSERT_EQ(whole.t[i], band.t[k]) << x << "," << y;
                    }
                }
        }
    }
}

}  // namespace
