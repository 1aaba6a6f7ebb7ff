#include "curve/state.h"

double xx1[32];
double yy1[32];
int br;
int nmax;
int nn;
int ixc;
int iyc;
double scale;

// Key 1 .. 8: triangle bump, square wave, zigzag, square bump,
// square step, flat tent, right-angled tent, right-angled bend.
const preset presets[] = {
    {7, 4, {0, 0.333333, 0.5, 0.666667, 1}, {0, 0, 0.288675, 0, 0}, 16, 400, 768},
    {8, 7, {0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1},
     {0, 0, 0.25, 0.25, -0.25, -0.25, 0, 0}, 16, 300, 768},
    {9, 3, {0, 0.375, 0.625, 1}, {0, -0.216506, 0.216506, 0}, 16, 300, 768},
    {7, 5, {0, 0.333333, 0.333333, 0.666667, 0.666667, 1},
     {0, 0, 0.333333, 0.333333, 0, 0}, 16, 480, 768},
    {9, 4, {0, 0, 0.5, 0.5, 1}, {0, 0.5, 0.5, 0, 0}, 280, 440, 384},
    {12, 2, {0, 0.5, 1}, {0, 0.18, 0}, 16, 400, 768},
    {18, 2, {0, 0.5, 1}, {0, 0.5, 0}, 210, 440, 384},
    {21, 2, {0, 0.25, 1}, {0, 0.433013, 0}, 140, 420, 384},
};

void apply_preset(int k)
{
    const preset& p = presets[k - 1];
    nmax = p.nmax;
    br = p.br;
    for (int i = 0; i <= p.br; ++i) {
        xx1[i] = p.x[i];
        yy1[i] = p.y[i];
    }
    ixc = p.ixc;
    iyc = p.iyc;
    scale = p.scale;
}
