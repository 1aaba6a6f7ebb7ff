// A picture as a PNG file.
//
// Errors: throws a failure (failure.h).
#pragma once

#include <string>

#include "render/frame.h"

// Writes `d` in `col` to `path`: on a transparent background as an RGBA
// PNG (paint_pixels), else in one colour as a two-colour palette PNG (0
// the background, 1 the line), else as an RGB PNG. Throws an I/O
// failure.
void write_png(const std::string& path, const drawing& d, const colouring& col);
