// A view as a PNG: in one piece where the picture fits in the memory
// that koch-render gives pictures in flight (frames_in_flight_bytes);
// else, a poster, drawn and written in bands of rows, a few bands at
// once, so that its memory is a few bands' whatever its size. The file
// is the same either way.
//
// Errors: throws a failure (failure.h).
#pragma once

#include "draw/stroke.h"

#include <string>

#include "render/frame.h"
#include "zoom/view.h"

// The rows of each band of a width x height view in `col` drawn on
// `workers` threads: `height`, one piece, where the picture fits in
// frames_in_flight_bytes; else as many as keep the bands in flight, two
// a worker, within it.
int band_rows_of(int width, int height, const colouring& col, int workers);

// Draws view v of c, which check_view passes, in `col` on `threads`
// threads (at least one), and writes it to `path` as a PNG: in bands of
// `band_rows` rows, or in one piece where that is v.height or more.
// Returns what the picture shows. Throws a usage failure when it takes
// more than view_parts_of its size in parts, an I/O failure when the
// file cannot be written. A poster's rows are counted on the progress
// line.
// With a line other than one aliased pixel, each band is drawn as
// draw_stroked_band draws it.
frame_look write_view_png(const std::string& path, const curve& c, const zoom::view& v, const colouring& col,
                          int threads, int band_rows, const stroke& line = {});
