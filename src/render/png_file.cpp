#include "render/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render/failure.h"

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

void write_png(const std::string& path, const drawing& d, const colouring& col)
{
    if (col.single() && !col.transparent && !d.covers) {
        const rgb bg = col.background, line = col.stops[0];
        const unsigned char colours[] = {bg.r, bg.g, bg.b, line.r, line.g, line.b};
        png_image image = image_of(d.width, d.height, PNG_FORMAT_RGB_COLORMAP);
        image.colormap_entries = 2;
        write_image(path, image, d.lit.data(), d.width, colours);
        return;
    }
    // RGBA where the background is transparent: each pixel's alpha is
    // the painting's, whatever it becomes.
    const int channels = col.transparent ? 4 : 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(channels) * d.pixels());
    paint_pixels(d, col, channels, pixels.data());
    png_image image = image_of(d.width, d.height, col.transparent ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB);
    write_image(path, image, pixels.data(), channels * d.width, nullptr);
}
