// koch-render against the viewer: its pictures, GIF frames and clipped
// stages equal what the viewer's own pass draws, as recorded by the GL
// double. Built only together with the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/pass.h"
#include "app/state.h"
#include "gl_double.h"
#include "render/frame.h"
#include "render_support.h"

namespace {

std::string str(int n) { return std::to_string(n); }

// The pixels that the viewer's pass draws for the curve in its state at
// `depth`, recorded from its glVertex2i calls.
picture pass_picture(int depth)
{
    picture pic(picture_width * picture_height, 0);
    gl_double::reset();
    gl_double::logging = false;  // deep stages make millions of calls
    long outside = 0;
    gl_double::on_call = [&](const gl_double::call& c) {
        if (c.name != "glVertex2i")
            return;
        const int x = static_cast<int>(c.args[0]);
        const int y = static_cast<int>(c.args[1]);
        if (in_area(x, y))
            pic[y * picture_width + x] = 1;
        else
            ++outside;
    };
    nn = depth;
    draw_curve();
    gl_double::reset();
    EXPECT_EQ(outside, 0) << "the pass drew outside the area";
    return pic;
}

// The pixels that `pass_picture` would give for preset k at `depth`.
picture preset_pass_picture(int k, int depth)
{
    apply_preset(k);
    return pass_picture(depth);
}

// koch-render's arguments for a preset, at `depth` or (-1) its default.
std::vector<std::string> preset_args(int preset, int depth, const std::string& out)
{
    std::vector<std::string> args{"-p", str(preset), "-o", out};
    if (depth >= 0)
        args.insert(args.end(), {"-d", str(depth)});
    return args;
}

// Every preset at its limit (no -d: the default) and at inner stages.
TEST(Png, EachPresetEqualsTheViewersPixels)
{
    const struct {
        int preset, depth;  // -1: no -d, the preset's limit
    } stages[] = {{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1}, {8, -1},
                  {1, 0},  {1, 2},  {2, 3},  {3, 5},  {4, 4},  {5, 1},  {6, 8},  {7, 10},
                  {8, 15}, {6, 14}};
    for (const auto& s : stages) {
        scratch_dir dir;
        const run_result r = run_render(preset_args(s.preset, s.depth, dir / "curve.png"));
        const int depth = s.depth >= 0 ? s.depth : presets[s.preset - 1].nmax;
        const std::string which = "preset " + str(s.preset) + " depth " + str(depth);
        ASSERT_EQ(r.status, 0) << which << ": " << r.err;
        EXPECT_EQ(r.err, "") << which;
        const picture got = read_png(dir / "curve.png");
        const picture want = preset_pass_picture(s.preset, depth);
        EXPECT_TRUE(got == want) << which << ": " << describe_difference(got, want);
    }
}

// Preset 7's generator given by hand, with preset 7's placement.
TEST(Png, OwnGeneratorEqualToPresetSevenGivesItsPixels)
{
    for (int depth : {1, 9, 18}) {
        scratch_dir dir;
        const run_result r = run_render({"-g", "0,0 0.5,0.5 1,0", "--origin", "210,440", "--scale", "384",
                                         "-d", str(depth), "-o", dir / "own.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        const picture got = read_png(dir / "own.png");
        const picture want = preset_pass_picture(7, depth);
        EXPECT_TRUE(got == want) << "depth " << depth << ": " << describe_difference(got, want);
    }
}

// The tent (0,0) (0.5,0.5) (1,0) at depth 1 spans x 0 .. 1 and y 0 ..
// 0.5: 768 pixels per unit (568 / 0.5 would be more), origin (16, 492),
// so the lines are (16,492)-(400,108)-(784,492).
TEST(Png, OwnGeneratorIsFittedIntoThePicture)
{
    scratch_dir dir;
    const run_result r = run_render({"-g", "0,0 0.5,0.5 1,0", "-d", "1", "-o", dir / "tent.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    const picture got = read_png(dir / "tent.png");
    br = 2;
    xx1[0] = 0, xx1[1] = 0.5, xx1[2] = 1;
    yy1[0] = 0, yy1[1] = 0.5, yy1[2] = 0;
    ixc = 16, iyc = 492, scale = 768;
    const picture want = pass_picture(1);
    EXPECT_TRUE(got == want) << describe_difference(got, want);
    int xmin = picture_width, xmax = -1, ymin = picture_height, ymax = -1;
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x)
            if (got[y * picture_width + x]) {
                xmin = std::min(xmin, x), xmax = std::max(xmax, x);
                ymin = std::min(ymin, y), ymax = std::max(ymax, y);
            }
    EXPECT_EQ(xmin, 16);
    EXPECT_EQ(xmax, 784);
    EXPECT_EQ(ymin, 108);
    EXPECT_EQ(ymax, 492);
}

TEST(Gif, FramesAreTheStagesHeldAsTheViewerHoldsThem)
{
    const struct {
        int preset, depth;  // -1: the preset's limit
        std::vector<int> delays;
    } cases[] = {
        // Depth 1 held 1 s, later stages 0.5 s, the finished curve 3 s.
        {1, -1, {100, 50, 50, 50, 50, 50, 300}},
        {5, 3, {100, 50, 300}},
        {6, 1, {300}},
    };
    for (const auto& c : cases) {
        scratch_dir dir;
        const run_result r = run_render(preset_args(c.preset, c.depth, dir / "anim.gif"));
        ASSERT_EQ(r.status, 0) << r.err;
        const gif_contents gif = read_gif(dir / "anim.gif");
        EXPECT_TRUE(gif.loops) << "preset " << c.preset;
        EXPECT_EQ(gif.delays, c.delays) << "preset " << c.preset;
        ASSERT_EQ(gif.frames.size(), c.delays.size());
        for (std::size_t f = 0; f < gif.frames.size(); ++f) {
            const picture want = preset_pass_picture(c.preset, static_cast<int>(f) + 1);
            EXPECT_TRUE(gif.frames[f] == want)
                << "preset " << c.preset << " frame " << f << ": " << describe_difference(gif.frames[f], want);
        }
    }
}

// Stages 1 to 0 would be no frame at all: depth 0 gives the base line,
// held as the finished curve.
TEST(Gif, DepthZeroIsOneFrameOfTheBaseLine)
{
    scratch_dir dir;
    ASSERT_EQ(run_render({"-p", "1", "-d", "0", "-o", dir / "zero.gif"}).status, 0);
    const gif_contents gif = read_gif(dir / "zero.gif");
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.delays, std::vector<int>{300});
    EXPECT_TRUE(gif.frames[0] == preset_pass_picture(1, 0));
}

// Placements that leave the curve partly outside: the area's edges clip
// point by point, as in the viewer, and lines wholly beyond one edge
// draw nothing.
TEST(DrawStage, ClipsLikeThePass)
{
    const struct {
        int preset, depth, ixc, iyc;
        double scale;
    } cases[] = {
        {1, 3, -300, 500, 1536},  // enlarged, crossing the left, right and top edges
        {3, 5, 400, 300, 2000},   // the zigzag, both ends far outside
        {5, 4, 700, 700, 384},    // mostly below and right of the area
        {8, 9, -500, -100, 3000}, // nearly all outside
    };
    for (const auto& c : cases) {
        curve placed = preset_curve(c.preset);
        placed.ox = c.ixc;
        placed.oy = c.iyc;
        placed.scale = c.scale;
        drawing drawn;
        ASSERT_EQ(draw_stage(placed, c.depth, colouring{}, drawn), "");
        const picture got = drawn.lit;
        apply_preset(c.preset);
        ixc = c.ixc;
        iyc = c.iyc;
        scale = c.scale;
        const picture want = pass_picture(c.depth);
        EXPECT_TRUE(got == want) << "preset " << c.preset << ": " << describe_difference(got, want);
    }
}

}  // namespace
