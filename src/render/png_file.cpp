#include "render/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "render/progress.h"

namespace {

// Writes `image` through a stream that this function opens and closes.
// libpng's own png_image_write_to_file removes the file it was given when
// a write fails, which for a device or a link to one is the target
// itself: nothing the program did not make may be removed.
void write_image(const std::string& path, png_image& image, const void* pixels, int row_bytes,
                 const void* colours)
{
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw failure{status_io, errno ? std::strerror(errno) : "cannot open the file"};
    const bool written = png_image_write_to_stdio(&image, file, 0, pixels, row_bytes, colours) != 0;
    int error = errno;
    const bool flushed = written && std::fflush(file) == 0 && !std::ferror(file);
    if (written && !flushed)
        error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && flushed && !closed)
        error = errno;
    if (written && flushed && closed)
        return;
    // A write error reaches libpng as its own "Write Error"; the system's
    // reason says more.
    throw failure{status_io, std::string("libpng: ") + (error ? std::strerror(error) : image.message)};
}

png_image image_of(int width, int height, png_uint_32 format)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    return image;
}

}  // namespace

void write_png(const std::string& path, const picture& pic, int width, int height)
{
    const unsigned char colours[] = {0, 0, 0, 255, 255, 0};  // black, yellow (RGB)
    png_image image = image_of(width, height, PNG_FORMAT_RGB_COLORMAP);
    image.colormap_entries = 2;
    write_image(path, image, pic.data(), width, colours);
}

void write_png_rgb(const std::string& path, const rgb_picture& pic, int width, int height)
{
    png_image image = image_of(width, height, PNG_FORMAT_RGB);
    write_image(path, image, pic.data(), 3 * width, nullptr);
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
