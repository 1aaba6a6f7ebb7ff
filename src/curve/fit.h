// Placing a curve into the picture at zoom 1: the box around a stage and
// the placement that centres it with fit_margin pixels to spare. Each
// returns "" or one line saying why it cannot.
#pragma once

#include <string>

#include "curve/curve.h"
#include "curve/stage.h"

struct bounds {
    double xmin, xmax, ymin, ymax;
};

// The box around curve point 0 and every leaf end of stage `depth`.
std::string stage_bounds(const curve& c, int depth, bounds& box, const leaf_progress& progress = {});

// Sets c's origin and scale so that `box` fits the picture, centred.
std::string fit_box(curve& c, const bounds& box);

// Places an own generator by stage `depth`, which may have at most
// leaves_default leaves: the box of that stage, fitted.
std::string fit_curve(curve& c, int depth);
