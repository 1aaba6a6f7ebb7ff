// The shape of the picture: a fitted curve fills a picture of any shape
// at its own aspect, within the margin, centred; a preset keeps its own
// placement, its 800 x 600 picture resized to fit, as the viewer draws it.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render_support.h"

namespace {

// The box of the pixels of a PNG that are not the background (black).
struct lit_box {
    int left = -1, right = -1, top = -1, bottom = -1;  // -1: none lit
};

lit_box box_of_png(const std::string& path, int width, int height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    lit_box box;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return box;
    }
    EXPECT_EQ(static_cast<int>(image.width), width);
    EXPECT_EQ(static_cast<int>(image.height), height);
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> grey(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return box;
    }
    for (int y = 0; y < static_cast<int>(image.height); ++y)
        for (int x = 0; x < static_cast<int>(image.width); ++x)
            if (grey[static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)] != 0) {
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = box.top < 0 ? y : box.top;
                box.bottom = y;
            }
    return box;
}

// The pixel box expected, in fractional pixels, each side within a pixel
// of where the curve's ends fall.
struct expected_box {
    double left, right, top, bottom;
};

void expect_box(const lit_box& got, const expected_box& want, const std::string& what)
{
    EXPECT_NEAR(got.left, want.left, 1) << what << ": left";
    EXPECT_NEAR(got.right, want.right, 1) << what << ": right";
    EXPECT_NEAR(got.top, want.top, 1) << what << ": top";
    EXPECT_NEAR(got.bottom, want.bottom, 1) << what << ": bottom";
}

const double koch_height = std::sqrt(3.0) / 6;  // the Koch curve's peak over its base, from stage 1 on

// A fitted curve whose stage spans box_w x box_h curve units fills the
// picture less the 16-pixel margin at the largest scale that fits both
// ways, s = min((W - 32) / box_w, (H - 32) / box_h), centred: the
// limiting side touches the margin, the other has equal room each side.
// The Koch curve's stage 4 spans 1 x sqrt(3)/6 (its base and its peak);
// the Levy curve's stage 2, (0,0) (0,0.5) (0.5,0.5) (1,0.5) (1,0), spans
// 1 x 0.5. In a 1600 x 400 banner the Koch curve is 368 / (sqrt(3)/6) =
// 1275 pixels wide; in 400 x 1600 it is 368 wide and 106 high.
TEST(Shape, FittedCurveFillsThePictureAtItsOwnAspect)
{
    const struct {
        const char* curve;
        const char* depth;
        double box_w, box_h;
    } curves[] = {{"koch", "4", 1, koch_height}, {"levy", "2", 1, 0.5}};
    const std::pair<int, int> sizes[] = {{1600, 400}, {400, 1600}, {801, 300}};
    for (const auto& c : curves)
        for (const auto& [w, h] : sizes) {
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            scratch_dir dir;
            const run_result r = run_render({"--curve", c.curve, "-d", c.depth, "--size", size, "-o", dir / "a.png"});
            ASSERT_EQ(r.status, 0) << r.err;
            const double s = std::min((w - 32) / c.box_w, (h - 32) / c.box_h);
            const double pw = c.box_w * s, ph = c.box_h * s;
            expect_box(box_of_png(dir / "a.png", w, h), {(w - pw) / 2, (w + pw) / 2, (h - ph) / 2, (h + ph) / 2},
                       std::string(c.curve) + " in " + size);
        }
}

// Preset 1 keeps its placement, origin (16, 400) and 768 pixels a unit in
// 800 x 600, that picture resized by m = min(W/800, H/600) about the
// middle: x -> (W-1)/2 + (16 + 768 x - 399.5) m, y -> (H-1)/2 - (768 y -
// 400 + 299.5) m. In the 1600 x 400 banner that is 513 pixels wide.
TEST(Shape, PresetKeepsItsPlacementResized)
{
    const std::pair<int, int> sizes[] = {{1600, 400}, {400, 1600}, {800, 600}};
    for (const auto& [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        scratch_dir dir;
        const run_result r = run_render({"-p", "1", "-d", "4", "--size", size, "-o", dir / "a.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        const double m = std::min(w / 800.0, h / 600.0);
        const auto px = [&](double x) { return (w - 1) / 2.0 + (16 + 768 * x - 399.5) * m; };
        const auto py = [&](double y) { return (h - 1) / 2.0 - (768 * y - 400 + 299.5) * m; };
        expect_box(box_of_png(dir / "a.png", w, h), {px(0), px(1), py(koch_height), py(0)}, "preset 1 in " + size);
    }
}

}  // namespace
