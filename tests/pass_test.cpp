// The drawing pass: the walk's leaves, their lines, the prompt (the hold:
// hold_test.cpp).
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <set>
#include <string>

#include "app/pass.h"
#include "app/state.h"
#include "app/walk.h"
#include "curve/raster.h"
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

// The end pixel of every leaf line of the pass, in order, each line
// checked to start where the previous one ended.
std::vector<point> leaf_ends(int preset, int depth)
{
    gl_double::reset();
    apply_preset(preset);
    nn = depth;
    draw_curve();
    point pen{pixel_x(xx1[0]), pixel_y(yy1[0])};
    std::vector<point> ends;
    for (const auto& run : gl_double::batches()) {
        if (run.front() == pen)
            pen = run.back();
        else if (run.back() == pen)
            pen = run.front();
        else
            ADD_FAILURE() << "preset " << preset << " leaf " << ends.size() << " leaves the pen";
        ends.push_back(pen);
    }
    return ends;
}

struct leaf_end {
    int preset, depth;
    std::size_t leaf;  // in walk order
    point end;
};

// Worked by hand: pixel = (trunc(ixc + x * scale + 0.5),
// trunc(iyc - y * scale + 0.5)). At depth 1 the leaf ends are generator
// points 1 .. br. At depth 2 leaf i * br + j is child j of level-1
// segment i, A -> B: it ends at A + u (B - A) + v (-(B - A).y, (B - A).x),
// (u, v) being generator point j + 1.
const leaf_end hand_worked[] = {
    // Preset 2: ixc 16, iyc 300, scale 768; 0.25 * 768 = 192.
    {2, 1, 0, {208, 300}}, {2, 1, 1, {208, 108}}, {2, 1, 2, {400, 108}}, {2, 1, 3, {400, 492}},
    {2, 1, 4, {592, 492}}, {2, 1, 5, {592, 300}}, {2, 1, 6, {784, 300}},
    // Segment 1, (0.25,0) -> (0.25,0.25), points up: v turns to -x.
    // j 0, (0.25,0): (0.25, 0.0625) -> 16+192 = 208, 300-48 = 252.
    {2, 2, 7, {208, 252}},
    // j 1, (0.25,0.25): (0.25-0.0625, 0.0625) -> 16+144 = 160, 252.
    {2, 2, 8, {160, 252}},
    // Segment 3, (0.5,0.25) -> (0.5,-0.25); j 2, (0.5,0.25):
    // (0.5+0.125, 0.25-0.25) -> 16+480 = 496, 300.
    {2, 2, 23, {496, 300}},

    // Preset 3: ixc 16, iyc 300, scale 768. 0.375: 16+288 = 304;
    // -0.216506: 300+166.2766 + 0.5 = 466.78; 0.625: 16+480 = 496;
    // 0.216506: 300-166.2766 + 0.5 = 134.22.
    {3, 1, 0, {304, 466}}, {3, 1, 1, {496, 134}}, {3, 1, 2, {784, 300}},
    // Segment 0, d = (0.375, -0.216506); 0.216506^2 = 0.0468748.
    // j 0: (0.140625-0.0468748, -2 * 0.0811898) = (0.0937502, -0.1623795)
    //   -> 16+72.0001 + 0.5 = 88.50, 300+124.7075 + 0.5 = 425.21.
    {3, 2, 0, {88, 425}},
    // j 1: (0.234375+0.0468748, -0.1353163+0.0811898) = (0.2812498, -0.0541265)
    //   -> 16+215.9999 + 0.5 = 232.4999, 300+41.5692 + 0.5 = 342.07.
    {3, 2, 1, {232, 342}},
    // Segment 1, A (0.375,-0.216506), d = (0.25, 0.433012); j 1:
    // (0.15625-0.0937497+0.375, 0.2706325+0.0541265-0.216506) = (0.4375003, 0.108253)
    //   -> 16+336.0002 + 0.5 = 352.5002, 300-83.1383 + 0.5 = 217.36.
    {3, 2, 4, {352, 217}},

    // Preset 4: ixc 16, iyc 480, scale 768. 0.333333: 16+255.9997 + 0.5 =
    // 272.4997, 480-255.9997 + 0.5 = 224.5003; 0.666667: 16+512.0003 + 0.5.
    {4, 1, 0, {272, 480}}, {4, 1, 1, {272, 224}}, {4, 1, 2, {528, 224}},
    {4, 1, 3, {528, 480}}, {4, 1, 4, {784, 480}},
    // Segment 1, (0.333333,0) -> (0.333333,0.333333), d = (0, 0.333333);
    // j 1, (0.333333,0.333333): (0.333333-0.1111109, 0.1111109)
    //   -> 16+170.6666 + 0.5 = 187.17, 480-85.3332 + 0.5 = 395.17.
    {4, 2, 6, {187, 395}},
    // j 2, (0.666667,0.333333): (0.2222221, 0.666667 * 0.333333 = 0.2222221)
    //   -> 187, 480-170.6666 + 0.5 = 309.83.
    {4, 2, 7, {187, 309}},

    // Preset 5: ixc 280, iyc 440, scale 384; 0.5 * 384 = 192.
    {5, 1, 0, {280, 248}}, {5, 1, 1, {472, 248}}, {5, 1, 2, {472, 440}}, {5, 1, 3, {664, 440}},
    // Segment 0, (0,0) -> (0,0.5), points up: v turns to -x.
    // j 0, (0,0.5): (-0.25, 0) -> 280-96 = 184, 440.
    {5, 2, 0, {184, 440}},
    // j 1, (0.5,0.5): (-0.25, 0.25) -> 184, 440-96 = 344.
    {5, 2, 1, {184, 344}},
    // j 2, (0.5,0): (0, 0.25) -> 280, 344.
    {5, 2, 2, {280, 344}},

    // Preset 6: ixc 16, iyc 400, scale 768. (0.5,0.18): 16+384 = 400,
    // 400-138.24 + 0.5 = 262.26.
    {6, 1, 0, {400, 262}}, {6, 1, 1, {784, 400}},
    // Segment 0, d = (0.5, 0.18); j 0: (0.25-0.0324, 0.09+0.09) = (0.2176, 0.18)
    //   -> 16+167.1168 + 0.5 = 183.62, 262.
    {6, 2, 0, {183, 262}},
    // Segment 1, A (0.5,0.18), d = (0.5, -0.18); j 0:
    // (0.25+0.0324+0.5, -0.09+0.09+0.18) = (0.7824, 0.18) -> 16+600.8832 + 0.5, 262.
    {6, 2, 2, {617, 262}},

    // Preset 7: ixc 210, iyc 440, scale 384. (0.5,0.5): 210+192, 440-192.
    {7, 1, 0, {402, 248}}, {7, 1, 1, {594, 440}},
    // Segment 0, d = (0.5, 0.5); j 0: (0.25-0.25, 0.25+0.25) -> 210, 248.
    {7, 2, 0, {210, 248}},
    // Segment 1, A (0.5,0.5), d = (0.5, -0.5); j 0:
    // (0.25+0.25+0.5, -0.25+0.25+0.5) = (1, 0.5) -> 210+384 = 594, 248.
    {7, 2, 2, {594, 248}},

    // Preset 8: ixc 140, iyc 420, scale 384. (0.25,0.433013): 140+96 = 236,
    // 420-166.2770 + 0.5 = 254.22.
    {8, 1, 0, {236, 254}}, {8, 1, 1, {524, 420}},
    // Segment 0, d = (0.25, 0.433013); 0.433013^2 = 0.1875003.
    // j 0: (0.0625-0.1875003, 2 * 0.1082533) = (-0.1250003, 0.2165065)
    //   -> 140-48.0001 + 0.5 = 92.4999, 420-83.1385 + 0.5 = 337.36.
    {8, 2, 0, {92, 337}},
    // Segment 1, A (0.25,0.433013), d = (0.75, -0.433013); j 0:
    // (0.1875+0.1875003+0.25, 1.5 * 0.433013) = (0.6250003, 0.6495195)
    //   -> 140+240.0001 + 0.5 = 380.5001, 420-249.4155 + 0.5 = 171.08.
    {8, 2, 2, {380, 171}},
};

// The walk, the child segments and the pixel mapping of every preset
// against leaf ends worked out by hand (preset 1: the tests above).
TEST_F(Pass, LeafEndsOfEachPresetAreWhereWorkedByHand)
{
    for (const leaf_end& c : hand_worked) {
        const auto ends = leaf_ends(c.preset, c.depth);
        ASSERT_LT(c.leaf, ends.size()) << "preset " << c.preset << " depth " << c.depth;
        EXPECT_EQ(ends[c.leaf], c.end)
            << "preset " << c.preset << " depth " << c.depth << " leaf " << c.leaf;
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

}  // namespace
