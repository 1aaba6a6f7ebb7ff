// The curve on show: its generator, depth and placement, and loading
// one of the built-in curves (curve/presets.h) into it.
#pragma once

#include "curve/presets.h"

// Curve state, program-wide; the only data the program shares.
extern double xx1[32];  // x of generator points 0 .. br (curve units)
extern double yy1[32];  // y of generator points 0 .. br (curve units, y up)
extern int br;          // generator segments; points 0 .. br, at most 31
extern int nmax;        // deepest stage of the animation, at most 29
extern int nn;          // depth of the next drawing pass, 0 .. nmax
extern int ixc;         // window pixel x of curve point (0, 0)
extern int iyc;         // window pixel y of curve point (0, 0), y down
extern double scale;    // pixels per curve unit

// Loads preset k (is_preset(k)) into the curve state. Leaves nn, and the
// generator entries beyond the new br, as they were.
void apply_preset(int k);
