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

void write_stage_png(const std::string& path, const curve& c, int depth)
{
    picture pic;
    draw_stage(c, depth, pic, progress_add);
    write_png(path, pic);
}
