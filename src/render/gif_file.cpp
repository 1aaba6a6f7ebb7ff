#include "render/gif_file.h"

#include <gif_lib.h>

#include "render/frame.h"
#include "render/progress.h"

namespace {

[[noreturn]] void gif_failure(int error)
{
    const char* reason = GifErrorString(error);
    throw failure{status_io, std::string("giflib: ") + (reason ? reason : "unknown error")};
}

// Header, colour table and endless looping.
void put_start(GifFileType* gif, int width, int height, const std::vector<rgb>& table)
{
    // giflib takes tables of a power of two entries.
    int entries = 2;
    while (entries < static_cast<int>(table.size()))
        entries *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(entries), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < table.size(); ++i)
        colours[i] = {table[i].r, table[i].g, table[i].b};
    ColorMapObject* palette = GifMakeMapObject(entries, colours.data());
    EGifSetGifVersion(gif, true);  // GIF89a: delays and the loop block
    int bits = 1;
    while ((1 << bits) < entries)
        ++bits;
    const int put = EGifPutScreenDesc(gif, width, height, bits, 0, palette);
    GifFreeMapObject(palette);
    if (put == GIF_ERROR)
        gif_failure(gif->Error);
    // NETSCAPE2.0 application block: sub-block 1, loop count 0 = forever.
    const unsigned char loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
        gif_failure(gif->Error);
}

// One full-size frame shown for `delay` hundredths of a second. On a
// transparent background its entry 0 is transparent, and the frame is
// cleared before the next, which would otherwise show through it.
void put_frame(GifFileType* gif, const picture& pic, int width, int height, int delay, bool transparent)
{
    GraphicsControlBlock control{};
    control.DisposalMode = transparent ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
    control.DelayTime = delay;
    control.TransparentColor = transparent ? 0 : NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    const std::size_t size = EGifGCBToExtension(&control, block);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), block) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
        gif_failure(gif->Error);
    // giflib takes the line as writable but only reads it.
    auto* pixels = const_cast<GifPixelType*>(pic.data());
    for (int y = 0; y < height; ++y)
        if (EGifPutLine(gif, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width) ==
            GIF_ERROR)
            gif_failure(gif->Error);
}

}  // namespace

void write_construction_gif(const std::string& path, const curve& c, int depth, const colouring& col,
                            const stroke& line)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        gif_failure(error);
    try {
        put_start(gif, picture_width, picture_height, colour_table(col));
        for (int stage = depth == 0 ? 0 : 1; stage <= depth; ++stage)
            put_frame(gif, indexed(stage_drawing(c, stage, col, progress_add, line), col), picture_width, picture_height,
                      stage_delay_of(stage, depth), col.transparent);
    } catch (...) {
        EGifCloseFile(gif, &error);
        throw;
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        gif_failure(error);
}

gif_writer::gif_writer(const std::string& path, int width, int height, const std::vector<rgb>& table,
                       bool transparent)
    : width_(width), height_(height), transparent_(transparent)
{
    int error = 0;
    gif_ = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif_)
        gif_failure(error);
    try {
        put_start(gif_, width, height, table);
    } catch (...) {
        EGifCloseFile(gif_, &error);
        throw;
    }
}

gif_writer::~gif_writer()
{
    if (gif_) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

void gif_writer::put_frame(const picture& pic, int delay_cs)
{
    ::put_frame(gif_, pic, width_, height_, delay_cs, transparent_);
}

void gif_writer::close()
{
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        gif_failure(error);
}
