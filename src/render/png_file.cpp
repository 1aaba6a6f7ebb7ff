#include "render/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cerrno>
#include <cstring>

#include "render/failure.h"

namespace {

// libpng's errors: the message kept for the failure, then back to the
// setjmp of the step that called libpng. Its warnings say nothing that
// a written file would not show.
[[noreturn]] void on_error(png_structp png, png_const_charp message)
{
    char* kept = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(kept, 128, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

}  // namespace

bool png_indexed(const colouring& col, bool covers)
{
    return col.single() && !col.transparent && !covers;
}

std::vector<std::uint8_t> png_rows(drawing d, const colouring& col)
{
    if (png_indexed(col, d.covers))
        return std::move(d.lit);  // the palette's indices: 0 the background, 1 the line
    // RGBA where the background is transparent: each pixel's alpha is the
    // painting's.
    const int channels = col.transparent ? 4 : 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(channels) * d.pixels());
    paint_pixels(d, col, channels, pixels.data());
    return pixels;
}

// Runs s(), which calls libpng, with a way back from libpng's errors: a
// write error is named by the system's reason where there is one. The
// steps hold nothing that would need destroying when libpng jumps back.
template <class Step>
void png_writer::step(Step&& s)
{
    errno = 0;
    if (setjmp(png_jmpbuf(png_)) == 0) {
        s();
        return;
    }
    const int error = errno;
    throw failure{status_io, std::string("libpng: ") + (error ? std::strerror(error) : message_)};
}

// The file is written through a stream of our own: nothing the program
// did not make may be removed, and libpng's own file writer removes the
// file it was given when a write fails, which for a device or a link to
// one is the target itself. The header is the one that libpng's
// simplified writer (png_image_write_to_stdio) gives the same picture:
// a palette of two colours in one bit a pixel, or 8-bit RGB, and sRGB.
png_writer::png_writer(const std::string& path, int width, int height, const colouring& col, bool covers)
{
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw failure{status_io, errno ? std::strerror(errno) : "cannot open the file"};
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, message_, on_error, on_warning);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    const bool single = png_indexed(col, covers);
    const int channels = single ? 1 : col.transparent ? 4 : 3;
    row_bytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    const rgb bg = col.background, line = col.stops[0];
    try {
        if (!info_)
            throw failure{status_io, "libpng: out of memory"};
        step([&] {
            png_init_io(png_, file_);
            png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                         single ? 1 : 8,
                         single ? PNG_COLOR_TYPE_PALETTE : channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
            if (single) {
                png_color palette[] = {{bg.r, bg.g, bg.b}, {line.r, line.g, line.b}};
                png_set_PLTE(png_, info_, palette, 2);
            }
            png_set_sRGB(png_, info_, PNG_sRGB_INTENT_PERCEPTUAL);
            png_write_info(png_, info_);
            if (single)
                png_set_packing(png_);  // an index a byte, as put, into one bit a pixel
        });
    } catch (...) {
        close();
        throw;
    }
}

png_writer::~png_writer()
{
    close();
}

void png_writer::close()
{
    png_structp png = png_;
    png_infop info = info_;
    if (png)
        png_destroy_write_struct(&png, &info);
    png_ = nullptr;
    info_ = nullptr;
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

void png_writer::put_rows(const std::uint8_t* rows, std::size_t bytes)
{
    step([&] {
        for (std::size_t at = 0; at + row_bytes_ <= bytes; at += row_bytes_)
            png_write_row(png_, rows + at);
    });
}

void png_writer::finish()
{
    step([&] { png_write_end(png_, info_); });
    errno = 0;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = flushed ? 0 : errno;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool closed = std::fclose(file) == 0;
    if (flushed && !closed)
        error = errno;
    if (!flushed || !closed)
        throw failure{status_io, std::string("libpng: ") + (error ? std::strerror(error) : "cannot write the file")};
}

void write_png(const std::string& path, drawing d, const colouring& col)
{
    png_writer png(path, d.width, d.height, col, d.covers);
    const std::vector<std::uint8_t> rows = png_rows(std::move(d), col);
    png.put_rows(rows.data(), rows.size());
    png.finish();
}
