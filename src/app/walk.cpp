/*
 * Defines the walk's level arrays and resets them before a walk.
 */
#include "app/walk.h"

#include <algorithm>

double xa[31];
double ya[31];
double xb[31];
double yb[31];
int b[32];

void start_walk()
{
    std::fill(b, b + 30, 0);
    xa[0] = xx1[0];
    ya[0] = yy1[0];
    xb[0] = xx1[br];
    yb[0] = yy1[br];
}
