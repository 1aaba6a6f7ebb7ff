/*
 * Holds the program-wide curve state and loads it by copying one built-in preset over it.
 */
#include "app/state.h"

double xx1[32];
double yy1[32];
int br;
int nmax;
int nn;
int ixc;
int iyc;
double scale;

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
