#include "render/png_file.h"

#include <png.h>

#include <cstring>

#include "render/progress.h"

void write_png(const std::string& path, const picture& pic, int width, int height)
{
    const unsigned char colours[] = {0, 0, 0, 255, 255, 0};  // black, yellow (RGB)
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 2;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pic.data(), width, colours))
        throw failure{status_io, std::string("libpng: ") + image.message};
}

void write_png_rgb(const std::string& path, const rgb_picture& pic, int width, int height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pic.data(), 3 * width, nullptr))
        throw failure{status_io, std::string("libpng: ") + image.message};
}

void write_stage_png(const std::string& path, const curve& c, int depth, const colouring& col)
{
    if (!col.is_default()) {
        rgb_picture pic;
        draw_stage_colours(c, depth, col, pic, progress_add);
        write_png_rgb(path, pic, picture_width, picture_height);
        return;
    }
    picture pic;
    draw_stage(c, depth, pic, progress_add);
    write_png(path, pic);
}
