// The files koch-render writes, read back: PNG and GIF pixels against
// the viewer's own pass, the GIF's timing and looping, the SVG's points
// and how they are split into paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "curve/state.h"
#include "render_support.h"

namespace {

std::string str(int n) { return std::to_string(n); }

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

// One segment: every stage is the segment itself; by default depth 29.
// Fitted, it is the row 300 from x 16 to 784, nothing else.
TEST(Png, OneSegmentGeneratorIsAStraightLine)
{
    scratch_dir dir;
    const run_result r = run_render({"-g", "0,0 1,0", "-o", dir / "line.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    picture want(picture_width * picture_height, 0);
    for (int x = 16; x <= 784; ++x)
        want[300 * picture_width + x] = 1;
    const picture got = read_png(dir / "line.png");
    EXPECT_TRUE(got == want) << describe_difference(got, want);
}

// Without -d a two-segment generator goes to depth 20 (2^20 leaves).
TEST(Png, OwnGeneratorDefaultsToTheDeepestStageWithinTwoMillionLeaves)
{
    scratch_dir dir;
    const std::string bend = "0,0 0.25,0.433013 1,0";
    ASSERT_EQ(run_render({"-g", bend, "-o", dir / "default.png"}).status, 0);
    ASSERT_EQ(run_render({"-g", bend, "-d", "20", "-o", dir / "twenty.png"}).status, 0);
    ASSERT_EQ(run_render({"-g", bend, "-d", "19", "-o", dir / "nineteen.png"}).status, 0);
    EXPECT_EQ(read_text(dir / "default.png"), read_text(dir / "twenty.png"));
    EXPECT_NE(read_text(dir / "default.png"), read_text(dir / "nineteen.png"));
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

// A fitted curve keeps one placement for all frames: the last frame is
// the PNG of the same stage.
TEST(Gif, LastFrameOfAFittedCurveIsItsPng)
{
    scratch_dir dir;
    const std::string zigzag = "0,0 0.3,-0.4 0.7,0.4 1,0";
    ASSERT_EQ(run_render({"-g", zigzag, "-d", "4", "-o", dir / "z.gif"}).status, 0);
    ASSERT_EQ(run_render({"-g", zigzag, "-d", "4", "-o", dir / "z.png"}).status, 0);
    const gif_contents gif = read_gif(dir / "z.gif");
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_TRUE(gif.frames.back() == read_png(dir / "z.png"));
}

struct svg_contents {
    std::string head;                              // everything before the first path
    std::vector<std::pair<double, double>> points;  // the paths joined, each start once
    std::vector<std::size_t> path_points;           // points of each path
};

// Reads "x,y x,y ..." from p up to the closing quote into `points`.
const char* read_points(const char* p, std::vector<std::pair<double, double>>& points)
{
    while (*p != '"') {
        char* end;
        const double x = std::strtod(p, &end);
        EXPECT_EQ(*end, ',');
        const double y = std::strtod(end + 1, &end);
        points.emplace_back(x, y);
        if (*end != ' ' && *end != '"') {
            ADD_FAILURE() << "bad point list at " << std::string(end, 20);
            return end;
        }
        p = *end == ' ' ? end + 1 : end;
    }
    return p;
}

// Each path is "M x,y" then "L" and its further points; every path after
// the first starts at the point where the one before ended.
svg_contents read_svg(const std::string& path)
{
    const std::string text = read_text(path);
    svg_contents svg;
    const std::string open = "<path d=\"M";
    std::size_t at = text.find(open);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no path in " << path;
        return svg;
    }
    svg.head = text.substr(0, at);
    for (; at != std::string::npos; at = text.find(open, at)) {
        std::vector<std::pair<double, double>> points;
        const char* p = text.c_str() + at + open.size();
        char* end;
        const double x = std::strtod(p, &end);
        EXPECT_EQ(*end, ',');
        const double y = std::strtod(end + 1, &end);
        points.emplace_back(x, y);
        EXPECT_EQ(*end, 'L') << "path " << svg.path_points.size();
        p = read_points(end + 1, points);
        EXPECT_EQ(std::string(p, 4), "\"/>\n");
        if (!svg.points.empty()) {
            EXPECT_EQ(points.front(), svg.points.back()) << "path " << svg.path_points.size() << " starts elsewhere";
        }
        svg.points.insert(svg.points.end(), points.begin() + (svg.points.empty() ? 0 : 1), points.end());
        svg.path_points.push_back(points.size());
        at = p - text.c_str();
    }
    EXPECT_NE(text.find("\"/>\n</g>\n</svg>\n", text.rfind(open)), std::string::npos);
    return svg;
}

// Paths of at most 500 points, 499 segments each: 256 segments take one;
// 16807 take 34 (33 x 499 = 16467); 262144 take 526 (525 x 499 = 261975);
// 4096 take 9 (8 x 499 = 3992).
TEST(Svg, HasOnePointPerLeafEndAndTheStartInPathsOfFiveHundred)
{
    const struct {
        int preset, depth, points, paths;
    } cases[] = {{1, 4, 257, 1}, {2, 5, 16808, 34}, {3, 0, 2, 1}, {5, 9, 262145, 526}, {7, 12, 4097, 9}};
    for (const auto& c : cases) {
        scratch_dir dir;
        const run_result r = run_render({"-p", str(c.preset), "-d", str(c.depth), "-o", dir / "c.svg"});
        ASSERT_EQ(r.status, 0) << r.err;
        const svg_contents svg = read_svg(dir / "c.svg");
        EXPECT_EQ(svg.points.size(), std::size_t(c.points)) << "preset " << c.preset;
        EXPECT_EQ(svg.path_points.size(), std::size_t(c.paths)) << "preset " << c.preset;
        for (std::size_t n : svg.path_points)
            EXPECT_LE(n, 500u);
    }
}

// Preset 1 at depth 1: x = 16 + 768 u, y = 400 - 768 v for the
// generator points (0,0) (0.333333,0) (0.5,0.288675) (0.666667,0) (1,0).
TEST(Svg, PointsArePixelCoordinatesBeforeRounding)
{
    scratch_dir dir;
    ASSERT_EQ(run_render({"-p", "1", "-d", "1", "-o", dir / "one.svg"}).status, 0);
    const svg_contents svg = read_svg(dir / "one.svg");
    const std::pair<double, double> want[] = {
        {16, 400}, {271.999744, 400}, {400, 178.2976}, {528.000256, 400}, {784, 400}};
    ASSERT_EQ(svg.points.size(), std::size(want));
    for (std::size_t i = 0; i < svg.points.size(); ++i) {
        EXPECT_NEAR(svg.points[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(svg.points[i].second, want[i].second, 1e-9) << i;
    }
    // Full precision: the very doubles of the mapping, not rounded decimals.
    EXPECT_EQ(svg.points[1].first, 16 + 0.333333 * 768);
    EXPECT_EQ(svg.points[2].second, 400 - 0.288675 * 768);
    EXPECT_NE(svg.head.find("viewBox=\"-0.5 -0.5 800 600\""), std::string::npos);
    EXPECT_NE(svg.head.find("<rect x=\"-0.5\" y=\"-0.5\" width=\"800\" height=\"600\" fill=\"#000000\"/>"),
              std::string::npos);
    EXPECT_NE(svg.head.find("<g fill=\"none\" stroke=\"#ffff00\" stroke-width=\"1\">"), std::string::npos);
}

// Rounded as the viewer rounds, the points of preset 1 at depth 2 are its
// sixteen leaf end pixels after the pen at (16, 400).
TEST(Svg, RoundedPointsAreTheViewersLeafEnds)
{
    scratch_dir dir;
    ASSERT_EQ(run_render({"-p", "1", "-d", "2", "-o", dir / "two.svg"}).status, 0);
    const std::pair<int, int> want[] = {{16, 400},  {101, 400}, {144, 326}, {187, 400}, {272, 400}, {315, 326},
                                        {272, 252}, {357, 252}, {400, 178}, {443, 252}, {528, 252}, {485, 326},
                                        {528, 400}, {613, 400}, {656, 326}, {699, 400}, {784, 400}};
    const svg_contents svg = read_svg(dir / "two.svg");
    ASSERT_EQ(svg.points.size(), std::size(want));
    for (std::size_t i = 0; i < svg.points.size(); ++i) {
        EXPECT_EQ(static_cast<int>(svg.points[i].first + 0.5), want[i].first) << i;
        EXPECT_EQ(static_cast<int>(svg.points[i].second + 0.5), want[i].second) << i;
    }
}

}  // namespace
