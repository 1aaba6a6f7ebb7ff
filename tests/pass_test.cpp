// The drawing pass: the walk's leaves, their lines, the prompt, the hold.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <chrono>
#include <set>
#include <string>

#include "curve/pass.h"
#include "curve/raster.h"
#include "curve/state.h"
#include "curve/walk.h"
#include "gl_double.h"

using gl_double::point;

namespace {

const std::string prompt = "Press [1]-[8] to switch menu.";

class Pass : public ::testing::Test {
protected:
    void SetUp() override { gl_double::reset(); }

    static void show(int preset, int depth)
    {
        apply_preset(preset);
        nn = depth;
    }
};

// Depth 0: the base line, then the prompt; the whole call stream.
TEST_F(Pass, DepthZeroDrawsTheBaseLineThenThePrompt)
{
    show(1, 0);
    iteration();
    std::vector<std::string> expected = {
        "glClear(" + std::to_string(GL_COLOR_BUFFER_BIT) + ")",
        "glColor4f(1,1,0,0)",
        "glPointSize(1)",
        "glBegin(" + std::to_string(GL_POINTS) + ")",
    };
    for (int x = 16; x <= 784; ++x)
        expected.push_back("glVertex2i(" + std::to_string(x) + ",400)");
    expected.push_back("glEnd()");
    expected.push_back("glColor4f(0.7,0.7,0.7,1)");
    expected.push_back("glRasterPos2i(9,15)");
    for (unsigned char c : prompt)
        expected.push_back("glutBitmapCharacter(" + std::to_string(c) + ",9_BY_15)");
    expected.push_back("glFlush()");
    EXPECT_EQ(gl_double::strs(), expected);
}

// Depth 1 of preset 1: (16,400)-(272,400), (272,400)-(400,178),
// (400,178)-(528,400), (528,400)-(784,400), each its own batch.
TEST_F(Pass, DepthOneDrawsTheFourGeneratorLines)
{
    show(1, 1);
    iteration();
    const auto runs = gl_double::batches();
    ASSERT_EQ(runs.size(), 4u);
    const point ends[][2] = {{{16, 400}, {272, 400}}, {{272, 400}, {400, 178}},
                             {{400, 178}, {528, 400}}, {{528, 400}, {784, 400}}};
    const std::size_t sizes[] = {257, 223, 223, 257};  // steps of the major axis + 1
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(runs[i].size(), sizes[i]) << i;
        EXPECT_EQ((std::set<point>{runs[i].front(), runs[i].back()}),
                  (std::set<point>{ends[i][0], ends[i][1]}))
            << i;
    }
}

// Each leaf line starts where the previous one ended; the end pixels of
// preset 1 at depth 2, in walk order.
TEST_F(Pass, DepthTwoLeavesFollowEachOtherInWalkOrder)
{
    show(1, 2);
    iteration();
    const point ends[] = {{101, 400}, {144, 326}, {187, 400}, {272, 400},
                          {315, 326}, {272, 252}, {357, 252}, {400, 178},
                          {443, 252}, {528, 252}, {485, 326}, {528, 400},
                          {613, 400}, {656, 326}, {699, 400}, {784, 400}};
    const auto runs = gl_double::batches();
    ASSERT_EQ(runs.size(), std::size(ends));
    point pen{16, 400};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ((std::set<point>{runs[i].front(), runs[i].back()}),
                  (std::set<point>{pen, ends[i]}))
            << "leaf " << i;
        pen = ends[i];
    }
}

// Levels not yet entered are marked by the pass itself, and a complete
// walk leaves them marked again.
TEST_F(Pass, LevelCountersAreResetAtTheStartAndLeftClear)
{
    show(1, 2);
    iteration();
    const auto clean = gl_double::strs();
    for (int& level : b)
        level = 3;
    gl_double::reset();
    iteration();
    EXPECT_EQ(gl_double::strs(), clean);
    for (int L = 0; L <= 29; ++L)
        EXPECT_EQ(b[L], 0) << L;
}

// A generator segment of zero x extent is a vertical line (preset 5).
TEST_F(Pass, VerticalGeneratorSegmentIsDrawnTopDown)
{
    show(5, 1);
    iteration();
    const auto first = gl_double::batches().at(0);
    ASSERT_EQ(first.size(), 193u);  // (280,248) .. (280,440)
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], point(280, 248 + static_cast<int>(i)));
}

// Every leaf is one gline, and with the presets none is rejected, so
// each curve at its limit makes br^nmax batches.
TEST_F(Pass, EachPresetAtItsLimitDrawsOneLinePerLeaf)
{
    const long leaves[] = {16384, 5764801, 19683, 78125, 262144, 4096, 262144, 2097152};
    for (int k = 1; k <= 8; ++k) {
        gl_double::reset();
        gl_double::logging = false;
        show(k, presets[k - 1].nmax);
        draw_curve();
        EXPECT_EQ(gl_double::begins, leaves[k - 1]) << "preset " << k;
    }
}

// At depth 8 of preset 2 most leaf lines collapse to a single pixel.
TEST_F(Pass, DeepSquareWaveIsMostlyOnePointLines)
{
    gl_double::logging = false;
    show(2, 8);
    iteration();
    EXPECT_EQ(gl_double::begins, 5764801);
    EXPECT_EQ(gl_double::one_point_runs, 5632134);
}

// No preset leaves the drawing area at any depth up to its limit.
TEST(Walk, PresetLeafEndsStayInTheDrawingArea)
{
    for (int k = 1; k <= 8; ++k) {
        apply_preset(k);
        for (nn = 0; nn <= nmax; ++nn) {
            long outside = 0;
            start_walk();
            walk([&] { outside += !in_area(pixel_x(xb[nn]), pixel_y(yb[nn])); });
            EXPECT_EQ(outside, 0) << "preset " << k << " depth " << nn;
        }
    }
}

// Leaves come in lexicographic order of their generator-segment paths.
TEST(Walk, VisitsLeavesInPathOrder)
{
    apply_preset(3);  // br 3
    nn = 3;
    start_walk();
    std::vector<std::vector<int>> paths;
    walk([&] { paths.push_back({b[1], b[2], b[3]}); });
    ASSERT_EQ(paths.size(), 27u);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(paths[i], (std::vector<int>{i / 9 + 1, i / 3 % 3 + 1, i % 3 + 1}));
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[4], 0);
}

// Child i of a segment is generator segment i fitted onto it, turned a
// quarter counter-clockwise for v.
TEST(Walk, ChildFitsTheGeneratorOntoItsParent)
{
    apply_preset(7);  // (0,0) (0.5,0.5) (1,0)
    xa[0] = 1;
    ya[0] = 1;
    xb[0] = 1;
    yb[0] = 3;  // pointing up: v points to -x
    child(1, 0);
    EXPECT_EQ(xa[1], 1.0);
    EXPECT_EQ(ya[1], 1.0);
    EXPECT_EQ(xb[1], 0.0);
    EXPECT_EQ(yb[1], 2.0);
    child(1, 1);
    EXPECT_EQ(xa[1], 0.0);
    EXPECT_EQ(ya[1], 2.0);
    EXPECT_EQ(xb[1], 1.0);
    EXPECT_EQ(yb[1], 3.0);
}

double seconds_of(int depth)
{
    apply_preset(1);
    nn = depth;
    const auto start = std::chrono::steady_clock::now();
    iteration();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A busy wait overshoots by a scheduling slice, not by a third of a
// second: the upper bounds hold on a loaded machine and still catch a
// hold that lasts half as long again.
constexpr double overshoot = 0.3;  // seconds

// The first stage shown stays a second, the others half a second.
TEST(Hold, FirstStageHoldsASecondOthersHalf)
{
    gl_double::reset();
    const struct { int depth; double hold; } stages[] = {{1, 1.0}, {2, 0.5}, {0, 0.5}};
    for (const auto& s : stages) {
        const double held = seconds_of(s.depth);
        EXPECT_GE(held, s.hold) << "depth " << s.depth;
        EXPECT_LE(held, s.hold + overshoot) << "depth " << s.depth;
    }
}

TEST(Hold, DelayWaitsTheTicks)
{
    const auto start = std::chrono::steady_clock::now();
    delay(30);
    const std::chrono::duration<double> held = std::chrono::steady_clock::now() - start;
    EXPECT_GE(held.count(), 0.030);
    EXPECT_LE(held.count(), 0.030 + overshoot);
}

}  // namespace
