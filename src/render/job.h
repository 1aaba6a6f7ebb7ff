// One run of koch-render: which curve, how deep, where, into which file.
#pragma once

#include <string>
#include <vector>

#include "render/numbers.h"

struct job {
    int preset = 1;                      // built-in curve 1 .. 8, unless a generator is given
    std::vector<curve_point> generator;  // own generator points; empty: the preset's
    int depth = -1;                      // stage 0 .. 29; -1: the default
    bool placed = false;                 // origin and scale given, replacing the
    int origin_x = 0;                    //   preset's placement or the fit
    int origin_y = 0;
    double scale = 0;
    std::string output;                  // .png, .gif or .svg; "-": standard output
    std::string format;                  // png, gif or svg; empty: from the output's name
};

constexpr double custom_leaves_default = 2e6;  // default depth of an own generator

// The deepest stage of a generator of `segments` segments with at most
// `leaves` leaves (29 at most).
int deepest_within(int segments, double leaves);

// The deepest stage with at most custom_leaves_default leaves.
int default_depth(int segments);

// Checks the job, loads its curve into the curve state, places it and
// writes the file, all or nothing. Throws a failure.
void run_job(const job& j);
