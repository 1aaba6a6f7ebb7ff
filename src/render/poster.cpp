#include "render/poster.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "curve/limits.h"
#include "draw/stroke.h"
#include "draw/svg.h"
#include "render/failure.h"
#include "render/png_file.h"
#include "render/progress.h"
#include "zoom/in_order.h"
#include "zoom/plan.h"

namespace {

// Bytes a pixel of a band in flight: its drawing (which pixels are lit,
// and their t where the colour changes along the curve) and its rows as
// the PNG takes them (the drawing's own in one colour, else RGB).
std::size_t band_pixel_bytes(const colouring& col)
{
    return col.single() ? 1 : 1 + sizeof(double) + 3;
}

// The view and its line, for bands drawn with a line other than one
// aliased pixel (draw/stroke.h).
struct stroke_view {
    const curve& c;
    const zoom::view& v;
    const stroke& line;
};

// A band drawn: its rows for the PNG, what it shows, and its figures.
struct band_made {
    std::vector<std::uint8_t> rows;
    frame_look look{false, false};
    zoom::stats st;
};

// The picture in one piece, on `threads` threads.
frame_look write_in_one(const std::string& path, const curve& c, const zoom::view& v, const colouring& col,
                        int threads, const stroke& line)
{
    drawing d;
    zoom::stats st;
    const std::string why = line.plain()
                                ? zoom::draw_view(c, v, col, d, st, view_parts_of(v.width, v.height), threads)
                                : draw_stroked_view(c, v, col, line, d, st, threads);
    if (!why.empty())
        throw failure{status_usage, why};
    if (!st.complete)
        throw failure{status_usage, view_unfinished(v)};
    const frame_look look = look_of(d, col);
    write_png(path, std::move(d), col);
    return look;
}

// Rows top .. bottom - 1 of the planned picture, within what is left of
// the picture's parts.
band_made draw_band_rows(const zoom::plan& p, int top, int bottom, const colouring& col, std::int64_t parts_left,
                         const stroke_view& stroked)
{
    band_made b;
    if (parts_left <= 0) {  // the picture is already beyond its bound
        b.st.complete = false;
        return b;
    }
    drawing d;
    const std::string why = stroked.line.plain()
                                ? zoom::draw_band(p, top, bottom, col, d, b.st, parts_left)
                                : draw_stroked_band(stroked.c, stroked.v, col, stroked.line, top, bottom, d, b.st);
    if (!why.empty())
        throw failure{status_usage, why};
    b.look = look_of(d, col);
    b.rows = png_rows(std::move(d), col);
    return b;
}

// The picture in bands of `band_rows` rows, drawn on `threads` threads
// at most two bands a thread ahead of the one written.
frame_look write_in_bands(const std::string& path, const curve& c, const zoom::view& v, const colouring& col,
                          int threads, int band_rows, const stroke& line)
{
    if (col.span_view)
        throw failure{status_usage, "--palette-span view: a picture this large is drawn in bands, and a palette "
                                    "over the view needs the whole of it; give a smaller --size"};
    zoom::plan p;
    if (const std::string why = zoom::plan_view(c, v, p); !why.empty())
        throw failure{status_usage, why};
    const std::int64_t parts_max = view_parts_of(v.width, v.height);
    std::atomic<std::int64_t> parts{0};  // of the bands drawn so far
    const int count = (v.height + band_rows - 1) / band_rows;
    png_writer png(path, v.width, v.height, col, line.smooth);
    const stroke_view stroked{c, v, line};
    frame_look look{false, false};
    progress_rows_begin(v.height);
    const auto make = [&](int i) {
        const int top = i * band_rows, bottom = std::min(v.height, top + band_rows);
        band_made b = draw_band_rows(p, top, bottom, col, parts_max - parts.load(), stroked);
        parts += b.st.parts;
        return b;
    };
    const auto use = [&](int i, const band_made& b) {
        if (!b.st.complete || parts.load() > parts_max)
            throw failure{status_usage, view_unfinished(v)};
        look = look + b.look;
        png.put_rows(b.rows.data(), b.rows.size());
        progress_rows_add(std::min(v.height, (i + 1) * band_rows) - i * band_rows);
    };
    const int workers = std::max(1, threads);
    in_order_on_workers<band_made>(count, workers, 2 * workers - 1, make, use);
    png.finish();
    return look;
}

}  // namespace

int band_rows_of(int width, int height, const colouring& col, int workers)
{
    const std::size_t row = static_cast<std::size_t>(width) * band_pixel_bytes(col);
    if (row * static_cast<std::size_t>(height) <= frames_in_flight_bytes)
        return height;
    const std::size_t in_flight = 2 * static_cast<std::size_t>(std::max(workers, 1));
    return static_cast<int>(std::clamp<std::size_t>(frames_in_flight_bytes / in_flight / row, 1,
                                                    static_cast<std::size_t>(height)));
}

frame_look write_view_png(const std::string& path, const curve& c, const zoom::view& v, const colouring& col,
                          int threads, int band_rows, const stroke& line)
{
    if (band_rows >= v.height)
        return write_in_one(path, c, v, col, threads, line);
    return write_in_bands(path, c, v, col, threads, std::max(band_rows, 1), line);
}
