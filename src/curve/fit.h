// Placing a curve into the picture at zoom 1: which stages can be drawn,
// the box around a stage and the placement that fills the picture with
// it, at the curve's own aspect, centred, with fit_margin pixels to
// spare. Each returns "" or one line saying why it cannot.
#pragma once

#include <string>

#include "curve/curve.h"
#include "curve/stage.h"

struct bounds {
    double xmin, xmax, ymin, ymax;
};

// The box around curve point 0 and every leaf end of stage `depth`.
std::string stage_bounds(const curve& c, int depth, bounds& box, const leaf_progress& progress = {});

// Places c in a frame of width x height pixels (its frame from then on):
// the largest scale at which `box` fits within the margin both ways,
// centred, curve point (0, 0) on a whole pixel. The margin is
// fit_margin, or a quarter of the smaller side where that is less.
std::string fit_box(curve& c, const bounds& box, int width, int height);

// Which stages can be drawn, one rule for koch-render's stages and
// views and for the page: those of at most leaves_max leaf segments.
// Returns "" or one line that names the deepest stage that can.
std::string check_stage(const curve& c, int depth);

// The deepest stage that check_stage lets through.
int deepest_stage(const curve& c);

// The stage that a picture of c draws, chosen once, with the leaves that
// drawing it walks.
struct stage_choice {
    int depth = 0;
    double leaves = 0;  // of that stage
    double walked = 0;  // of every stage drawn: 1 .. depth for a construction, else that one
};

// Stage `asked` where asked >= 0, held to check_stage; else `fallback`,
// held to deepest_stage and to stages of at most `leaves_within` leaves.
// Returns "" or one line saying why not.
std::string choose_stage(const curve& c, int asked, int fallback, double leaves_within, bool construction,
                         stage_choice& out);

// Places a curve by stage `depth`, any that check_stage lets through,
// into a picture of width x height: the box of that stage, fitted.
std::string fit_curve(curve& c, int depth, int width, int height, const leaf_progress& progress = {});
