// One stage as an 800 x 600 PNG, yellow on black.
#pragma once

#include <string>

#include "render/picture.h"

// Writes `pic` (width x height, rows from the top) to `path` as a
// two-colour palette PNG: 0 black, 1 yellow. Throws an I/O failure.
void write_png(const std::string& path, const picture& pic, int width = picture_width,
               int height = picture_height);

// Writes `pic`, three bytes a pixel (red, green, blue), as an RGB PNG.
void write_png_rgb(const std::string& path, const rgb_picture& pic, int width, int height);

// Draws stage `depth` of c and writes it to `path`: in the viewer's two
// colours, or in RGB when other colours are asked for.
void write_stage_png(const std::string& path, const curve& c, int depth, const colouring& col = {});
