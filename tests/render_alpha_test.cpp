// koch-render on a transparent background (--background none): an RGBA
// PNG, a GIF whose entry 0 is transparent, an SVG without its background
// and a WebM with alpha, each read back by its own library or by FFmpeg,
// and checked against the dragon's stage 2, whose pixels and colours are
// worked out by hand.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "render_support.h"
#include "video_support.h"

namespace {

// The dragon's stage 2 at 768 px per unit from (16, 400): leaves x = 16
// (y 400 .. 16), y = 16 (x 16 .. 400), x = 400 (y 16 .. 400), y = 400
// (x 400 .. 784), at t = 1/8, 3/8, 5/8, 7/8. A corner is the leaf's
// drawn last, the one that starts there.
const std::vector<std::string> dragon = {"--curve", "dragon", "-d", "2", "--origin", "16,400", "--scale", "768"};

// The leaf (0 .. 3) that pixel (x, y) of that stage shows, or -1.
int dragon_leaf(int x, int y)
{
    if (y == 400 && x >= 400 && x <= 784)
        return 3;
    if (x == 400 && y >= 16 && y < 400)
        return 2;
    if (y == 16 && x >= 16 && x < 400)
        return 1;
    if (x == 16 && y > 16 && y <= 400)
        return 0;
    return -1;
}

// Colours given, and the four leaves' colours in them: red to blue at t
// = 1/8 .. 7/8 (255 - 255 t and 255 t, rounded); one red; and black,
// black, white, in which the first half of the curve is the background's
// own colour (t = 5/8 and 7/8: 255 / 4 and 3 * 255 / 4, rounded).
struct colour_case {
    std::vector<std::string> args;
    unsigned leaves[4];  // 0xrrggbb
};
const colour_case colour_cases[] = {
    {{"--palette", "#ff0000,#0000ff"}, {0xdf0020, 0x9f0060, 0x60009f, 0x2000df}},
    {{"--color", "red"}, {0xff0000, 0xff0000, 0xff0000, 0xff0000}},
    {{"--palette", "#000000,#000000,#ffffff"}, {0x000000, 0x000000, 0x404040, 0xbfbfbf}},
};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string hex(unsigned c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", c);
    return text;
}

unsigned colour_of(const unsigned char* p)
{
    return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
}

// Whether two colours are within `tolerance` in each component.
bool near(unsigned a, unsigned b, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

struct rgba_image {
    int width = 0, height = 0;
    bool alpha = false;  // the file's own format has alpha
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const { return &px[4 * (static_cast<std::size_t>(y) * width + x)]; }
};

rgba_image read_rgba(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    rgba_image out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return out;
    }
    out.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.px.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr))
        ADD_FAILURE() << path << ": " << image.message;
    return out;
}

// Every pixel of an RGBA picture of the dragon's stage 2: opaque in its
// leaf's colour on the curve, all 0 elsewhere.
void expect_dragon_rgba(const rgba_image& im, const colour_case& c, const std::string& what)
{
    ASSERT_EQ(im.width, 800) << what;
    ASSERT_EQ(im.height, 600) << what;
    long wrong = 0;
    std::string some;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const int leaf = dragon_leaf(x, y);
            const unsigned char* p = im.at(x, y);
            const bool right = leaf < 0 ? p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0
                                        : p[3] == 255 && colour_of(p) == c.leaves[leaf];
            char where[64];
            std::snprintf(where, sizeof where, " %d,%d: #%06x alpha %d;", x, y, colour_of(p), p[3]);
            if (!right && ++wrong <= 3)
                some += where;
        }
    EXPECT_EQ(wrong, 0) << what << ":" << some;
}

TEST(Transparent, PngIsOpaqueExactlyOnTheCurveInItsColours)
{
    scratch_dir dir;
    for (const colour_case& c : colour_cases)
        for (const bool view : {false, true}) {
            const std::string what = c.args[1] + (view ? ", view" : ", stage");
            std::vector<std::string> args = joined(joined(dragon, c.args), {"--background", "none", "-o", dir / "a.png"});
            if (view)
                args.insert(args.begin(), {"--size", "800x600"});
            const run_result r = run_render(args);
            ASSERT_EQ(r.status, 0) << what << ": " << r.err;
            const rgba_image im = read_rgba(dir / "a.png");
            EXPECT_TRUE(im.alpha) << what;
            expect_dragon_rgba(im, c, what);
        }
}

// Each frame's graphics control: entry 0 transparent and the frame
// cleared before the next on a transparent background, neither without.
void expect_frames_control(GifFileType* gif, bool transparent, const std::string& what)
{
    for (int f = 0; f < gif->ImageCount; ++f) {
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, f, &control), GIF_OK) << what << " frame " << f;
        EXPECT_EQ(control.TransparentColor, transparent ? 0 : NO_TRANSPARENT_COLOR) << what << " frame " << f;
        EXPECT_EQ(control.DisposalMode, transparent ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED)
            << what << " frame " << f;
    }
}

GifFileType* open_gif(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif && DGifSlurp(gif) == GIF_OK)
        return gif;
    ADD_FAILURE() << path << ": " << GifErrorString(gif ? gif->Error : error);
    if (gif)
        DGifCloseFile(gif, &error);
    return nullptr;
}

// The construction's last frame is stage 2: entry 0 (transparent) off
// the curve only, and on it the table's entry nearest its leaf's colour,
// within the 255 entries' steps; in black, black, white the first two
// leaves are black but not the background.
TEST(Transparent, GifLeavesEntryZeroToTheBackground)
{
    scratch_dir dir;
    for (const colour_case& c : colour_cases)
        for (const bool transparent : {false, true}) {
            const std::string what = c.args[1] + (transparent ? " on none" : " on black");
            std::vector<std::string> args = joined(dragon, c.args);
            if (transparent)
                args.insert(args.end(), {"--background", "none"});
            args.insert(args.end(), {"-o", dir / "a.gif"});
            ASSERT_EQ(run_render(args).status, 0) << what;
            GifFileType* gif = open_gif(dir / "a.gif");
            ASSERT_TRUE(gif && gif->ImageCount == 2 && gif->SColorMap) << what;
            expect_frames_control(gif, transparent, what);
            const GifByteType* last = gif->SavedImages[1].RasterBits;
            long wrong = 0;
            for (int y = 0; transparent && y < 600; ++y)
                for (int x = 0; x < 800; ++x) {
                    const int leaf = dragon_leaf(x, y), index = last[y * 800 + x];
                    const GifColorType e = gif->SColorMap->Colors[index];
                    const unsigned entry = (unsigned{e.Red} << 16) | (unsigned{e.Green} << 8) | e.Blue;
                    wrong += leaf < 0 ? index != 0 : index == 0 || !near(entry, c.leaves[leaf], 2);
                }
            EXPECT_EQ(wrong, 0) << what;
            int error = 0;
            DGifCloseFile(gif, &error);
        }
}

// A dive's frames are transparent off the curve, each cleared before the
// next, and lit where the opaque dive's are.
TEST(Transparent, DiveGifFramesAreTransparentOffTheCurve)
{
    scratch_dir dir;
    const std::vector<std::string> dive = {"-p", "7", "--center", "0.5,0.5", "--zoom-to", "1e3", "--frames", "3",
                                           "--size", "64x48"};
    ASSERT_EQ(run_render(joined(dive, {"-o", dir / "black.gif"})).status, 0);
    ASSERT_EQ(run_render(joined(dive, {"--background", "none", "-o", dir / "none.gif"})).status, 0);
    GifFileType* black = open_gif(dir / "black.gif");
    GifFileType* none = open_gif(dir / "none.gif");
    ASSERT_TRUE(black && none);
    ASSERT_EQ(none->ImageCount, 3);
    expect_frames_control(none, true, "dive");
    for (int f = 0; f < 3; ++f) {
        const GifByteType* a = black->SavedImages[f].RasterBits;
        const GifByteType* b = none->SavedImages[f].RasterBits;
        long lit = 0, differ = 0;
        for (int i = 0; i < 64 * 48; ++i) {
            lit += a[i] != 0;
            differ += (a[i] != 0) != (b[i] != 0);
        }
        EXPECT_GT(lit, 0) << "frame " << f;
        EXPECT_EQ(differ, 0) << "frame " << f;
    }
    int error = 0;
    DGifCloseFile(black, &error);
    DGifCloseFile(none, &error);
}

// The SVG has no background rectangle, so rsvg-convert renders it
// transparent off the curve; a leaf's middle (a line one pixel wide
// along a row of pixel centres) comes out opaque in the leaf's colour.
TEST(Transparent, SvgHasNoBackground)
{
    scratch_dir dir;
    const std::vector<std::string> palette = colour_cases[0].args;
    ASSERT_EQ(run_render(joined(joined(dragon, palette), {"-o", dir / "black.svg"})).status, 0);
    ASSERT_EQ(run_render(joined(joined(dragon, palette), {"--background", "none", "-o", dir / "none.svg"})).status, 0);
    EXPECT_NE(read_text(dir / "black.svg").find("<rect"), std::string::npos);
    EXPECT_EQ(read_text(dir / "none.svg").find("<rect"), std::string::npos);
    const run_result r = run_command({"rsvg-convert", "-o", dir / "none.png", dir / "none.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    const rgba_image im = read_rgba(dir / "none.png");
    ASSERT_EQ(im.width, 800);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{799, 599}, std::pair{200, 200}, std::pair{200, 14}})
        EXPECT_EQ(im.at(x, y)[3], 0) << x << "," << y;
    for (const auto& [x, y, leaf] : {std::tuple{16, 200, 0}, std::tuple{200, 16, 1}, std::tuple{400, 200, 2},
                                     std::tuple{600, 400, 3}}) {
        EXPECT_GE(im.at(x, y)[3], 250) << x << "," << y;
        EXPECT_TRUE(near(colour_of(im.at(x, y)), colour_cases[0].leaves[leaf], 4))
            << x << "," << y << ": " << hex(colour_of(im.at(x, y)));
    }
}

// ffprobe's tags of the first video stream, "TAG:name=value" lines.
std::string stream_tags(const std::string& path)
{
    const run_result r =
        run_command({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream_tags", path});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// The WebM is tagged as having alpha, and libvpx's decoder gives the
// last frame opaque within one pixel of the dragon's stage 2 and
// transparent elsewhere, up to the codec's loss; FFmpeg's own VP9
// decoder, which leaves alpha out, still reads it as yuv420p.
TEST(Transparent, WebmCarriesAlpha)
{
    scratch_dir dir;
    const std::vector<std::string> args = joined(dragon, {"--palette", "#ff0000,#0000ff", "--fps", "2"});
    ASSERT_EQ(run_render(joined(args, {"-o", dir / "black.webm"})).status, 0);
    const run_result r = run_render(joined(args, {"--background", "none", "-o", dir / "none.webm"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(stream_tags(dir / "black.webm").find("alpha_mode"), std::string::npos);
    EXPECT_NE(stream_tags(dir / "none.webm").find("TAG:alpha_mode=1"), std::string::npos);
    EXPECT_EQ(read_video(dir / "none.webm").frames.size(), 8u);  // stage 1 for 1 s, stage 2 for 3 s
    const run_result decode = run_command({"ffmpeg", "-v", "error", "-c:v", "libvpx-vp9", "-sseof", "-0.5", "-i",
                                           dir / "none.webm", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgba",
                                           dir / "last.rgba"});
    ASSERT_EQ(decode.status, 0) << decode.err;
    const std::string bytes = read_text(dir / "last.rgba");
    ASSERT_EQ(bytes.size(), 4u * 800 * 600);
    picture opaque(800 * 600), curve(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 800 + x;
            opaque[i] = static_cast<unsigned char>(bytes[4 * i + 3]) >= 128;
            curve[i] = dragon_leaf(x, y) >= 0;
        }
    const stray_pixels extra = strays(opaque, curve, 800, 600), missing = strays(curve, opaque, 800, 600);
    EXPECT_EQ(extra.count, 0) << "opaque off the curve near " << extra.some;
    EXPECT_EQ(missing.count, 0) << "transparent on the curve near " << missing.some;
}

}  // namespace
