// One stage as an 800 x 600 PNG, yellow on black.
#pragma once

#include <string>

#include "render/picture.h"

// Writes `pic` (width x height, rows from the top) to `path` as a
// two-colour palette PNG: 0 black, 1 yellow. Throws an I/O failure.
void write_png(const std::string& path, const picture& pic, int width = picture_width,
               int height = picture_height);

// Draws stage `depth` of c and writes it to `path`.
void write_stage_png(const std::string& path, const curve& c, int depth);
