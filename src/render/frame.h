// What koch-render writes a picture from: a stage drawn as a drawing
// (curve/drawing.h), and a frame of a GIF or a video made from one.
//
// Errors: throws a failure (failure.h), as all of koch-render does.
#pragma once

#include <vector>

#include "curve/drawing.h"
#include "draw/stroke.h"
#include "draw/stage.h"
#include "render/failure.h"

// A frame of a GIF or a video: one byte a pixel, rows from the top, an
// index into colour_table (curve/palette.h), 0 the background.
using picture = std::vector<unsigned char>;

// d's pixels as such indices.
picture indexed(const drawing& d, const colouring& col);

// Stage `depth` of c in the drawing area, for `col` (draw_stage).
// Throws a usage failure where it cannot be drawn.
// With a line other than one aliased pixel, the stage is drawn as its
// view at zoom 1, which places it the same way (draw/stroke.h).
drawing stage_drawing(const curve& c, int depth, const colouring& col, const leaf_progress& progress = {},
                      const stroke& line = {});
