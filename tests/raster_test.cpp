// gline: the points it emits, their GL batches, and its clipping.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <cstdlib>
#include <random>

#include "app/pass.h"
#include "curve/raster.h"
#include "gl_double.h"

using gl_double::point;
using points = std::vector<point>;

namespace {

struct line_case {
    int x1, y1, x2, y2;
    points expected;
};

// Names each case by its ends, e.g. 798_10_to_803_12, m2_1_to_3_1.
std::string case_name(const ::testing::TestParamInfo<line_case>& info)
{
    auto n = [](int v) {
        std::string s = v < 0 ? "m" : "";
        return s += std::to_string(std::abs(v));
    };
    const line_case& c = info.param;
    return n(c.x1) + "_" + n(c.y1) + "_to_" + n(c.x2) + "_" + n(c.y2);
}

class GlineTest : public ::testing::TestWithParam<line_case> {
protected:
    void SetUp() override { gl_double::reset(); }
};

// Each drawn line is one batch: point size, begin, its points, end.
TEST_P(GlineTest, EmitsThePointsInOneBatch)
{
    const line_case& c = GetParam();
    gline(c.x1, c.y1, c.x2, c.y2);
    const auto log = gl_double::strs();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "glPointSize(1)");
    EXPECT_EQ(log[1], "glBegin(" + std::to_string(GL_POINTS) + ")");
    EXPECT_EQ(log.back(), "glEnd()");
    EXPECT_EQ(log.size(), c.expected.size() + 3);
    EXPECT_EQ(gl_double::points(), c.expected);
}

// Swapping the ends gives the same points in the same order.
TEST_P(GlineTest, DoesNotDependOnWhichEndComesFirst)
{
    const line_case& c = GetParam();
    gline(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(gl_double::points(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, GlineTest,
    ::testing::Values(
        line_case{0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        line_case{0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        // descending x-major and y-major: the step goes the other way
        line_case{0, 2, 5, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {5, 0}}},
        line_case{2, 0, 0, 5, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}}},
        // a diagonal is y-major
        line_case{3, 3, 6, 0, {{6, 0}, {5, 1}, {4, 2}, {3, 3}}},
        line_case{10, 20, 10, 20, {{10, 20}}},  // one point
        line_case{7, 9, 7, 6, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        line_case{9, 4, 6, 4, {{6, 4}, {7, 4}, {8, 4}, {9, 4}}},
        // clipped: drawn up to the edge, the stepping goes on outside
        line_case{798, 10, 803, 12, {{798, 10}, {799, 10}}},
        line_case{-2, 1, 3, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        line_case{5, -3, 5, 1, {{5, 0}, {5, 1}}},
        line_case{790, 597, 790, 605, {{790, 597}, {790, 598}, {790, 599}}},
        line_case{-1, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        line_case{1, 598, 3, 602, {{1, 598}, {1, 599}}},
        line_case{0, 599, 1, 600, {{0, 599}}}),
    case_name);

// Lines wholly beyond one edge make no GL call at all.
TEST(Gline, RejectedLinesMakeNoCall)
{
    const line_case rejected[] = {
        {-1, 5, -9, 300, {}},    {-3, -1, 500, -2, {}},
        {800, 0, 1200, 599, {}}, {0, 600, 799, 1000, {}},
        {900, 900, 950, 700, {}}, {-10, -10, -10, -10, {}},
    };
    for (const line_case& c : rejected) {
        gl_double::reset();
        gline(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(gl_double::calls.empty())
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

// A line that crosses the area without an end inside is still a batch,
// even when no point of it lands inside.
TEST(Gline, CrossingLineWithNoPointInsideIsAnEmptyBatch)
{
    gl_double::reset();
    gline(-3, 2, 2, -3);  // passes through (0, -1) and (-1, 0) only
    EXPECT_EQ(gl_double::strs(),
              (std::vector<std::string>{"glPointSize(1)", "glBegin(" + std::to_string(GL_POINTS) + ")", "glEnd()"}));
}

// Properties over many random lines inside the area: both ends drawn,
// one point per step of the major axis, neighbours 8-connected.
TEST(Gline, RandomLinesAreGaplessAndReachBothEnds)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599);
    for (int n = 0; n < 2000; ++n) {
        const int x1 = x(rng), y1 = y(rng), x2 = x(rng), y2 = y(rng);
        gl_double::reset();
        gline(x1, y1, x2, y2);
        const points p = gl_double::points();
        const auto steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        ASSERT_EQ(p.size(), static_cast<std::size_t>(steps) + 1);
        const bool from_first = p.front() == point{x1, y1};
        EXPECT_EQ(p.front(), from_first ? point(x1, y1) : point(x2, y2));
        EXPECT_EQ(p.back(), from_first ? point(x2, y2) : point(x1, y1));
        for (std::size_t i = 1; i < p.size(); ++i) {
            EXPECT_LE(std::abs(p[i].first - p[i - 1].first), 1);
            EXPECT_LE(std::abs(p[i].second - p[i - 1].second), 1);
        }
    }
}

// The walk on its own, as the view engine uses it without gline's
// rejection: a box x 0 .. 9, y 0 .. 4, lines one pixel beyond its edges.
TEST(LinePointsWithin, PutsOnlyPointsInsideTheBox)
{
    const line_case cases[] = {
        {-1, 0, -1, 4, {}},                                   // vertical, left of the box
        {10, -3, 10, 8, {}},                                  // vertical, right of it
        {0, -1, 9, -1, {}},                                   // horizontal, above
        {-5, 5, 20, 5, {}},                                   // horizontal, below
        {3, -2, 3, 7, {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},  // vertical, clipped both ends
        {8, 4, 12, 4, {{8, 4}, {9, 4}}},                      // horizontal, clipped at the right
    };
    for (const line_case& c : cases) {
        points got;
        line_points_within(9, 4, c.x1, c.y1, c.x2, c.y2, [&](int x, int y) { got.emplace_back(x, y); });
        EXPECT_EQ(got, c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// The walk as described, one step at a time over the whole line, each
// point put when inside: what line_points_within must match, however it
// skips the stretches outside.
points stepped_walk(int xmax, int ymax, int x1, int y1, int x2, int y2)
{
    points out;
    const auto emit = [&](int x, int y) {
        if (x >= 0 && x <= xmax && y >= 0 && y <= ymax)
            out.emplace_back(x, y);
    };
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx == 0 || dy == 0) {  // straight: every pixel between the ends
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
                emit(x, y);
        return out;
    }
    const bool x_major = dx > dy;
    if (x_major ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
    const int s = x_major ? (y1 < y2 ? 1 : -1) : (x1 < x2 ? 1 : -1);
    int x = x1, y = y1, err = major >> 1;
    emit(x, y);
    for (int k = 0; k < major; ++k) {
        (x_major ? x : y) += 1;
        err -= minor;
        if (err < 0) {
            err += major;
            (x_major ? y : x) += s;
        }
        emit(x, y);
    }
    return out;
}

// Lines from far outside the 800 x 600 box, crossing it or passing by.
TEST(LinePointsWithin, LongLinesFromFarOutsideMatchTheSteppedWalk)
{
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> far(-5000, 5000), near(-3, 3);
    for (int n = 0; n < 3000; ++n) {
        int x1 = far(rng), y1 = far(rng), x2 = far(rng), y2 = far(rng);
        if (n % 3 == 0)
            y2 = y1 + near(rng);  // nearly horizontal: long x-major runs
        if (n % 3 == 1)
            x2 = x1 + near(rng);  // nearly vertical
        points got;
        line_points_within(799, 599, x1, y1, x2, y2, [&](int x, int y) { got.emplace_back(x, y); });
        ASSERT_EQ(got, stepped_walk(799, 599, x1, y1, x2, y2)) << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
}

// Short lines about small boxes, down to a box of one pixel: steep,
// shallow, diagonal, straight and single points, partly or wholly
// outside, each given both ways round.
TEST(LinePointsWithin, ShortLinesAboutSmallBoxesMatchTheSteppedWalk)
{
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> size(0, 12), offset(-6, 6);
    for (int n = 0; n < 20000; ++n) {
        const int xmax = size(rng), ymax = size(rng);
        std::uniform_int_distribution<int> x(-6, xmax + 6), y(-6, ymax + 6);
        const int x1 = x(rng), y1 = y(rng);
        int x2 = x(rng), y2 = y(rng);
        if (n % 5 == 0)
            x2 = x1 + offset(rng) / 3;  // steep, or straight down
        if (n % 5 == 1)
            y2 = y1 + offset(rng) / 3;  // shallow, or straight across
        if (n % 5 == 2)
            y2 = y1 + (x2 - x1) * (n % 2 ? 1 : -1);  // diagonal
        const points want = stepped_walk(xmax, ymax, x1, y1, x2, y2);
        points got, reversed;
        line_points_within(xmax, ymax, x1, y1, x2, y2, [&](int px, int py) { got.emplace_back(px, py); });
        line_points_within(xmax, ymax, x2, y2, x1, y1, [&](int px, int py) { reversed.emplace_back(px, py); });
        const std::string line = "box " + std::to_string(xmax) + "x" + std::to_string(ymax) + ": " +
                                 std::to_string(x1) + "," + std::to_string(y1) + " to " + std::to_string(x2) +
                                 "," + std::to_string(y2);
        ASSERT_EQ(got, want) << line;
        ASSERT_EQ(reversed, want) << line << ", reversed";
    }
}

}  // namespace
