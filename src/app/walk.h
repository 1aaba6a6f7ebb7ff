// Expanding the generator: the level arrays, the child segment of a
// level, the non-recursive depth-first walk over the leaves, and the
// mapping of curve points to window pixels. No GL here.
#pragma once

#include "app/state.h"
#include "curve/curve.h"

// Working storage of the walk, one entry per level; level 0 is the base
// segment, level nn the leaves. Curve units.
extern double xa[31];  // start x of the segment being expanded at each level
extern double ya[31];  // start y
extern double xb[31];  // end x
extern double yb[31];  // end y
extern int b[32];      // generator segment index + 1 that each level's
                       // segment came from; 0: level not entered yet

// Makes level L's segment child i of level L - 1: generator segment i
// fitted onto the parent, v a quarter turn counter-clockwise from it.
inline void child(int L, int i)
{
    const int p = L - 1;
    const double dx = xb[p] - xa[p];
    const double dy = yb[p] - ya[p];
    place(xx1[i], yy1[i], xa[p], ya[p], dx, dy, xa[L], ya[L]);
    place(xx1[i + 1], yy1[i + 1], xa[p], ya[p], dx, dy, xb[L], yb[L]);
}

// Sets up level 0 as the base segment, generator point 0 to point br,
// and marks levels 0 .. 29 as not entered.
void start_walk();

// Calls leaf() once per leaf segment, in lexicographic order of the
// generator-segment paths; the leaf is level nn of xa, ya, xb, yb.
// Expects start_walk() first; leaves b[1] .. b[nn + 1] at 0.
template <class Leaf>
void walk(Leaf&& leaf)
{
    int L = 0;
    for (;;) {
        for (++L; L <= nn; ++L) {
            child(L, 0);
            b[L] = 1;
        }
        leaf();
        do {
            b[L] = 0;
            if (--L <= 0)
                return;
        } while (b[L] >= br);
        const int i = b[L];
        child(L, i);
        b[L] = i + 1;
    }
}

// Window pixel of a curve point under the curve state's placement.
inline int pixel_x(double x)
{
    return pixel_x_of(ixc, scale, x);
}

inline int pixel_y(double y)
{
    return pixel_y_of(iyc, scale, y);
}
