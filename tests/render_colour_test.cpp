// koch-render's colours: --color, --background and --palette in every
// output, against colours worked out by hand.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "render_support.h"

namespace {

struct rgb_image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    std::string at(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
        return text;
    }
};

rgb_image read_rgb(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    rgb_image out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
        ADD_FAILURE() << path << ": " << image.message;
    return out;
}

// The dragon's stage 2 at 768 px per unit from (16, 400), red to blue:
// leaves x = 16 (y 400 .. 16), y = 16 (x 16 .. 400), x = 400 (y 16 ..
// 400), y = 400 (x 400 .. 784) at t = 1/8, 3/8, 5/8, 7/8: #df0020,
// #9f0060, #60009f, #2000df. A corner takes the colour of the leaf
// drawn last, the one that starts there.
void expect_dragon_colours(const rgb_image& im, const std::string& what)
{
    ASSERT_EQ(im.width, 800) << what;
    const struct {
        int x, y;
        const char* colour;
    } cases[] = {
        {16, 400, "#df0020"}, {16, 200, "#df0020"}, {16, 17, "#df0020"}, {16, 16, "#9f0060"},
        {200, 16, "#9f0060"}, {400, 16, "#60009f"}, {400, 200, "#60009f"}, {400, 400, "#2000df"},
        {784, 400, "#2000df"}, {200, 200, "#000000"}, {15, 200, "#000000"}, {785, 400, "#000000"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(im.at(t.x, t.y), t.colour) << what << " at " << t.x << "," << t.y;
}

TEST(Colour, DragonStageTwoPngAndViewWithAPalette)
{
    scratch_dir dir;
    const std::vector<std::string> common = {"--curve", "dragon", "-d", "2", "--origin", "16,400", "--scale", "768",
                                             "--palette", "#ff0000,#0000ff", "-o"};
    std::vector<std::string> stage = common, view = common;
    stage.push_back(dir / "stage.png");
    view.push_back(dir / "view.png");
    view.insert(view.begin(), {"--size", "800x600"});
    for (const auto& args : {stage, view}) {
        const run_result r = run_render(args);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    expect_dragon_colours(read_rgb(dir / "stage.png"), "the stage");
    expect_dragon_colours(read_rgb(dir / "view.png"), "the view");
}

// The same leaves with the palette twice along t: at 1/4, 3/4, 1/4, 3/4
// of it, #bf0040 and #4000bf (255 * 3/4 = 191.25 and 63.75, rounded);
// spread over what the picture shows, t 1/8 .. 7/8: at 0, 1/3, 2/3 and
// 1 of it, #ff0000, #aa0055, #5500aa, #0000ff. As a stage and as a view.
TEST(Colour, PaletteCyclesAndSpanOnTheDragonsStageTwo)
{
    scratch_dir dir;
    const struct {
        const char* option;
        const char* value;
        const char* leaves[4];
    } cases[] = {
        {"--palette-cycles", "2", {"#bf0040", "#4000bf", "#bf0040", "#4000bf"}},
        {"--palette-span", "view", {"#ff0000", "#aa0055", "#5500aa", "#0000ff"}},
    };
    for (const auto& k : cases)
        for (const bool view : {false, true}) {
            const std::string file = dir / (std::string(view ? "view" : "stage") + k.option + ".png");
            std::vector<std::string> args = {"--curve", "dragon", "-d", "2", "--origin", "16,400", "--scale", "768",
                                             "--palette", "#ff0000,#0000ff", k.option, k.value, "-o", file};
            if (view)
                args.insert(args.begin(), {"--size", "800x600"});
            const run_result r = run_render(args);
            ASSERT_EQ(r.status, 0) << r.err;
            const rgb_image im = read_rgb(file);
            const struct {
                int x, y, leaf;
            } pixels[] = {{16, 200, 0}, {200, 16, 1}, {400, 200, 2}, {784, 400, 3}};
            for (const auto& p : pixels)
                EXPECT_EQ(im.at(p.x, p.y), k.leaves[p.leaf]) << file << " at " << p.x << "," << p.y;
        }
}

TEST(Colour, SvgPiecesAreStrokedWithTheirColours)
{
    scratch_dir dir;
    const run_result r = run_render({"--curve", "dragon", "-d", "2", "--palette", "#ff0000,#0000ff",
                                     "--background", "white", "-o", dir / "d.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = read_text(dir / "d.svg");
    std::vector<std::string> strokes;
    for (std::size_t at = 0; (at = svg.find("<path stroke=\"", at)) != std::string::npos; at += 14)
        strokes.push_back(svg.substr(at + 14, 7));
    EXPECT_EQ(strokes, (std::vector<std::string>{"#df0020", "#9f0060", "#60009f", "#2000df"})) << svg;
    EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
    // A deep stage: pieces for every 1/256 of the palette, no more.
    const run_result deep = run_render({"-p", "8", "--palette", "viridis", "-o", dir / "deep.svg"});
    ASSERT_EQ(deep.status, 0) << deep.err;
    const std::string text = read_text(dir / "deep.svg");
    std::size_t pieces = 0;
    for (std::size_t at = 0; (at = text.find("<path stroke=", at)) != std::string::npos; ++at)
        ++pieces;
    EXPECT_GE(pieces, 256u);
    EXPECT_LE(pieces, 256u + 2'000'000u / 500u);  // and the 500-point splits
}

TEST(Colour, LineAndBackgroundColours)
{
    scratch_dir dir;
    ASSERT_EQ(run_render({"-p", "1", "-d", "3", "-o", dir / "plain.png"}).status, 0);
    const run_result r =
        run_render({"-p", "1", "-d", "3", "--color", "#f00", "--background", "white", "-o", dir / "red.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    const picture plain = read_png(dir / "plain.png");
    const rgb_image red = read_rgb(dir / "red.png");
    ASSERT_EQ(red.rgb.size(), 3 * plain.size());
    long wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            wrong += red.at(x, y) != (plain[y * 800 + x] ? "#ff0000" : "#ffffff");
    EXPECT_EQ(wrong, 0);
}

// Asking for the default colours changes no byte of any output.
TEST(Colour, DefaultColoursGiveTheSameBytes)
{
    scratch_dir dir;
    for (const char* name : {"a.png", "a.gif", "a.svg"}) {
        ASSERT_EQ(run_render({"-p", "2", "-d", "4", "-o", dir / (std::string("plain-") + name)}).status, 0);
        ASSERT_EQ(run_render({"-p", "2", "-d", "4", "--color", "yellow", "--background", "#000", "-o",
                              dir / (std::string("asked-") + name)})
                      .status,
                  0);
        EXPECT_EQ(read_text(dir / (std::string("plain-") + name)), read_text(dir / (std::string("asked-") + name)))
            << name;
    }
}

// The GIF's one table: the background, then the palette at
// t = (i - 1) / 254. The dragon's first leaf, #df0020 at t = 1/8, is
// entry 33 (t = 32/254: 255 - 32.13 and 32.13, rounded).
TEST(Colour, GifTableIsBuiltFromThePalette)
{
    scratch_dir dir;
    const run_result r = run_render({"--curve", "dragon", "-d", "2", "--origin", "16,400", "--scale", "768",
                                     "--palette", "#ff0000,#0000ff", "--background", "#102030", "-o", dir / "d.gif"});
    ASSERT_EQ(r.status, 0) << r.err;
    int error = 0;
    GifFileType* gif = DGifOpenFileName((dir / "d.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    const ColorMapObject* table = gif->SColorMap;
    ASSERT_TRUE(table && table->ColorCount == 256);
    const auto colour = [&](int i) {
        const GifColorType c = table->Colors[i];
        return std::vector<int>{c.Red, c.Green, c.Blue};
    };
    EXPECT_EQ(colour(0), (std::vector<int>{0x10, 0x20, 0x30}));
    EXPECT_EQ(colour(1), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(colour(33), (std::vector<int>{223, 0, 32}));
    EXPECT_EQ(colour(255), (std::vector<int>{0, 0, 255}));
    ASSERT_EQ(gif->ImageCount, 2);  // stages 1 and 2
    const GifByteType* last = gif->SavedImages[1].RasterBits;
    EXPECT_EQ(last[200 * 800 + 16], 33);
    EXPECT_EQ(last[200 * 800 + 200], 0);
    DGifCloseFile(gif, &error);
}

// A video in colour: the construction of the dragon's stage 2 as MP4,
// its last frame decoded to RGB by ffmpeg. Within the codec's loss the
// first leaf is red (#df0020) and the last blue (#2000df); each 2 x 2
// block's colour is that of its first lit pixel.
TEST(Colour, VideoFramesCarryThePalette)
{
    scratch_dir dir;
    const run_result r = run_render({"--curve", "dragon", "-d", "2", "--origin", "16,400", "--scale", "768",
                                     "--palette", "#ff0000,#0000ff", "--fps", "2", "-o", dir / "d.mp4"});
    ASSERT_EQ(r.status, 0) << r.err;
    const run_result decode = run_command({"ffmpeg", "-v", "error", "-sseof", "-0.5", "-i", dir / "d.mp4", "-frames:v",
                                           "1", "-f", "rawvideo", "-pix_fmt", "rgb24", dir / "last.rgb"});
    ASSERT_EQ(decode.status, 0) << decode.err;
    rgb_image im;
    im.width = 800;
    im.height = 600;
    const std::string bytes = read_text(dir / "last.rgb");
    ASSERT_EQ(bytes.size(), 3u * 800 * 600);
    im.rgb.assign(bytes.begin(), bytes.end());
    const auto px = [&im](int x, int y) { return &im.rgb[3 * (static_cast<std::size_t>(y) * 800 + x)]; };
    const unsigned char* red = px(16, 200);
    const unsigned char* blue = px(600, 400);
    const unsigned char* background = px(200, 200);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[2], 110);
    EXPECT_GT(blue[2], 150);
    EXPECT_LT(blue[0], 110);
    EXPECT_LT(background[0] + background[1] + background[2], 30);
}

}  // namespace

namespace {

// Lines of a width: a wider line lights more of each stage, a smooth one
// blends the line's colour into the background's by the share covered,
// and an SVG carries the width as its stroke width with round joins.
TEST(Lines, WidthAndSmoothLinesInEachFormat)
{
    scratch_dir dir;
    const std::string thin = dir.path + "/thin.gif", wide = dir.path + "/wide.gif";
    ASSERT_EQ(run_render({"-p", "1", "-d", "4", "-o", thin}).status, 0);
    ASSERT_EQ(run_render({"-p", "1", "-d", "4", "--line-width", "3", "-o", wide}).status, 0);
    const auto lit = [](const picture& p) {
        long n = 0;
        for (const unsigned char v : p)
            n += v != 0;
        return n;
    };
    const gif_contents a = read_gif(thin), b = read_gif(wide);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    // A line 3 pixels wide lights about three times the pixels of a line
    // one pixel wide: at least twice, at most four times.
    EXPECT_GT(lit(b.frames.back()), 2 * lit(a.frames.back()));
    EXPECT_LT(lit(b.frames.back()), 4 * lit(a.frames.back()));

    const std::string smooth = dir.path + "/smooth.png";
    ASSERT_EQ(run_render({"-p", "1", "-d", "4", "--line-width", "2", "--antialias", "-o", smooth}).status, 0);
    const rgb_image im = read_rgb(smooth);
    long blended = 0, off_hue = 0;
    for (std::size_t i = 0; i + 2 < im.rgb.size(); i += 3) {
        const int r = im.rgb[i], g = im.rgb[i + 1], bl = im.rgb[i + 2];
        blended += r > 0 && r < 255;
        off_hue += r != g || bl != 0;  // yellow over black stays (v, v, 0)
    }
    EXPECT_GT(blended, 1000);
    EXPECT_EQ(off_hue, 0);

    const std::string svg = dir.path + "/wide.svg";
    ASSERT_EQ(run_render({"-p", "1", "-d", "3", "--line-width", "2.5", "-o", svg}).status, 0);
    EXPECT_NE(read_text(svg).find("stroke-width=\"2.5\" stroke-linejoin=\"round\" stroke-linecap=\"round\""),
              std::string::npos);
}

}  // namespace
