// Posters: a view's PNG drawn and written in bands of rows is the
// picture drawn in one piece, byte for byte; the PNG writer writes what
// libpng's own simplified writer writes; and only a PNG is larger than
// 8192 pixels each way.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/named.h"
#include "render/png_file.h"
#include "render/poster.h"
#include "render_support.h"
#include "zoom/view.h"

namespace {

// A view of a curve, to be drawn in bands and in one piece.
struct poster_case {
    std::string what;
    curve c;
    zoom::view v;
};

// The named curve fitted into w x h as koch-render fits it, by the stage
// drawn or, at depth pixel, by its default stage.
curve fitted(const char* name, int depth, int w, int h)
{
    curve c = find_named_curve(name)->c;
    EXPECT_EQ(fit_curve(c, depth == zoom::depth_pixel ? curve_default_depth(c) : depth, w, h), "");
    return c;
}

// Stages (-d N) and views down to the pixel, of presets placed as they
// come and of fitted curves, at zoom 1 and deep, in odd sizes.
std::vector<poster_case> poster_cases()
{
    const int pixel = zoom::depth_pixel;
    return {
        {"preset 1, stage 5", preset_curve(1), {301, 203, "", "", "1", 5}},
        {"dragon, stage 9", fitted("dragon", 9, 257, 131), {257, 131, "", "", "1", 9}},
        {"dragon, pixel", fitted("dragon", pixel, 300, 200), {300, 200, "", "", "1", pixel}},
        {"hilbert, pixel", fitted("hilbert", pixel, 150, 149), {150, 149, "", "", "1", pixel}},
        {"preset 3 at 1e30", preset_curve(3),
         {200, 120, "0.375", "-0.2165060000000000040021319591687642969191074371337890625", "1e30", pixel}},
    };
}

std::vector<colouring> colourings()
{
    colouring palette;
    EXPECT_EQ(read_palette("viridis", palette.stops), "");
    palette.background = {10, 20, 30};
    return {colouring{}, palette};
}

// Bands of 1, 7 and 64 rows (the last band shorter), drawn on 1 and 3
// threads, write the file that the picture drawn in one piece writes,
// and show the same.
TEST(Poster, BandsWriteThePictureOfOnePiece)
{
    scratch_dir dir;
    for (const poster_case& p : poster_cases())
        for (const colouring& col : colourings()) {
            const std::string what = p.what + (col.single() ? "" : ", in a palette");
            const std::string one = dir / "one.png";
            const frame_look one_look = write_view_png(one, p.c, p.v, col, 2, p.v.height);
            const std::string whole = read_text(one);
            for (const int rows : {1, 7, 64})
                for (const int threads : {1, 3}) {
                    const std::string banded = dir / "banded.png";
                    const frame_look look = write_view_png(banded, p.c, p.v, col, threads, rows);
                    EXPECT_TRUE(read_text(banded) == whole) << what << ", bands of " << rows << " on " << threads;
                    EXPECT_EQ(look.lit, one_look.lit) << what;
                    EXPECT_EQ(look.seen, one_look.seen) << what;
                }
            EXPECT_TRUE(one_look.lit) << what << ": a picture that shows the curve";
        }
}

// The file that libpng's simplified writer makes of a drawing, as
// koch-render once wrote every PNG: a palette of the background and the
// line in one colour, else RGB.
std::string simplified_png(const std::string& path, const drawing& d, const colouring& col)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(d.width);
    image.height = static_cast<png_uint_32>(d.height);
    if (col.single()) {
        const unsigned char colours[] = {col.background.r, col.background.g, col.background.b,
                                         col.stops[0].r,   col.stops[0].g,   col.stops[0].b};
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = 2;
        EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, d.lit.data(), d.width, colours), 0);
    } else {
        std::vector<unsigned char> rgb(3 * d.pixels());
        for (std::size_t i = 0; i < d.pixels(); ++i) {
            const ::rgb c = d.lit[i] ? col.at(d.t[i]) : col.background;
            rgb[3 * i] = c.r;
            rgb[3 * i + 1] = c.g;
            rgb[3 * i + 2] = c.b;
        }
        image.format = PNG_FORMAT_RGB;
        EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 3 * d.width, nullptr), 0);
    }
    return read_text(path);
}

// The writer, row by row, makes the same bytes as libpng's simplified
// writer, so that pictures of every size are the files they were.
TEST(Poster, WriterMakesTheBytesOfLibpngsSimplifiedWriter)
{
    scratch_dir dir;
    for (const poster_case& p : poster_cases())
        for (const colouring& col : colourings()) {
            drawing d;
            zoom::stats st;
            ASSERT_EQ(zoom::draw_view(p.c, p.v, col, d, st), "") << p.what;
            const std::string want = simplified_png(dir / "simplified.png", d, col);
            write_png(dir / "ours.png", d, col);
            EXPECT_TRUE(read_text(dir / "ours.png") == want) << p.what << (col.single() ? "" : ", in a palette");
        }
}

// A PNG of 9000 x 200, beyond the 8192 of the other formats, is written
// at its size; a GIF of that size is refused with one line, and nothing
// written.
TEST(Poster, OnlyAPngIsLargerThanTheOtherFormatsLimit)
{
    scratch_dir dir;
    const run_result png = run_render({"-p", "1", "--size", "9000x200", "-o", dir / "wide.png"});
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png_size(dir / "wide.png"), std::make_pair(9000, 200));
    const run_result gif = run_render({"-p", "1", "--size", "9000x200", "-o", dir / "wide.gif"});
    EXPECT_EQ(gif.status, 2);
    EXPECT_EQ(gif.err, "koch-render: size: 9000x200 is beyond 8192 each way, the limit of .gif files; "
                       "only .png takes more, up to 65536\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"wide.png"});
}

}  // namespace
