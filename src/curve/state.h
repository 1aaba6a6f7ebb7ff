// The curve on show: its generator, depth and placement, and the
// eight built-in curves that the digit keys load.
#pragma once

// Curve state, program-wide; the only data the program shares.
extern double xx1[32];  // x of generator points 0 .. br (curve units)
extern double yy1[32];  // y of generator points 0 .. br (curve units, y up)
extern int br;          // generator segments; points 0 .. br, at most 31
extern int nmax;        // deepest stage of the animation, at most 29
extern int nn;          // depth of the next drawing pass, 0 .. nmax
extern int ixc;         // window pixel x of curve point (0, 0)
extern int iyc;         // window pixel y of curve point (0, 0), y down
extern double scale;    // pixels per curve unit

// One built-in curve. Coordinates are the six-decimal values as written,
// not exact fractions: the pictures depend on them to the pixel.
struct preset {
    int nmax;
    int br;
    double x[8];  // generator points 0 .. br
    double y[8];
    int ixc;
    int iyc;
    double scale;
};

extern const preset presets[8];  // presets[k - 1] is the curve on key k

// Loads preset k (1 .. 8) into the curve state. Leaves nn, and the
// generator entries beyond the new br, as they were.
void apply_preset(int k);
