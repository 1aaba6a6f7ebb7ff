// The drawing pass: one stage of the animation, drawn with GL and held.
#pragma once

// Clears the window, draws the curve at depth nn in yellow and the prompt
// in grey, flushes, and holds the picture: 1000 ms at depth 1, else 500.
void iteration();

// Draws the curve at depth nn with the current colour: one gline per
// leaf, each starting at the pixel where the previous one ended.
void draw_curve();

// Plots the line (x1, y1)-(x2, y2), window pixels, as single-pixel GL
// points clipped to the drawing area; a line wholly outside makes no call.
void gline(int x1, int y1, int x2, int y2);

// Draws text in the 9 x 15 bitmap font from raster position (x, y).
void render_string(int x, int y, const char* text);

// Reads the clock (app/clock.h) once and, for ticks above 0, keeps
// reading it until it is at least `ticks` milliseconds past that first
// reading: a busy wait, without sleeping.
void delay(int ticks);
