// A picture as a PNG file, written row by row, so that a picture need
// not be held whole: in one colour a two-colour palette PNG (0 the
// background, 1 the line), else an RGB PNG. The same picture makes the
// same bytes however its rows come.
//
// Errors: throws a failure (failure.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "render/frame.h"

struct png_struct_def;  // libpng's, as png.h names them
struct png_info_def;

// Whether a PNG in `col` is a two-colour palette PNG: one colour on an
// opaque background, its pixels lit or not (not `covers`, a share).
bool png_indexed(const colouring& col, bool covers);

// The rows of `d` as a PNG in `col` takes them: one index a pixel for a
// palette PNG (d's own, moved), else RGBA on a transparent background
// (paint_pixels), else RGB.
std::vector<std::uint8_t> png_rows(drawing d, const colouring& col);

// A PNG of width x height being written to `path`, its rows put in
// order, as png_rows makes them; finish() once all are put. Dropped
// unfinished, it leaves the file incomplete, as any failed write does.
class png_writer {
public:
    png_writer(const std::string& path, int width, int height, const colouring& col, bool covers = false);
    ~png_writer();
    png_writer(const png_writer&) = delete;
    png_writer& operator=(const png_writer&) = delete;

    // The next rows, `bytes` of them, a whole number of rows. Throws an
    // I/O failure.
    void put_rows(const std::uint8_t* rows, std::size_t bytes);

    // Ends the file, flushed and closed. Throws an I/O failure.
    void finish();

private:
    template <class Step>
    void step(Step&& s);  // one call into libpng, its error thrown as a failure
    void close();         // the file and libpng's structs, whatever state they are in

    std::FILE* file_ = nullptr;
    png_struct_def* png_ = nullptr;
    png_info_def* info_ = nullptr;
    std::size_t row_bytes_ = 0;  // bytes of a row as put
    char message_[128] = "";     // libpng's last error
};

// Writes `d` in `col` to `path`. Throws an I/O failure.
void write_png(const std::string& path, drawing d, const colouring& col);
