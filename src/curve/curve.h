// A curve as a value: its generator and its placement. koch-render, the
// view engine and the web page take it as an argument; the viewer keeps
// its own program-wide state (app/state.h). Also the arithmetic that every
// walk shares, so that all of them reach the same doubles and pixels.
// Nothing here fails: callers check what they take in (limits.h).
#pragma once

#include <string>
#include <vector>

#include "curve/limits.h"

struct point {
    double x, y;  // curve units, y up
    bool operator==(const point&) const = default;
};

// A generator of points_min .. points_max points, and where it sits at
// zoom 1 in its frame: a picture of frame_width x frame_height pixels,
// the viewer's 800 x 600 for a preset's own placement (its ixc, iyc and
// scale) or one given by hand, the picture itself for a fit (fit.h). A
// picture of another size shows the frame resized to fit it, centred.
//
// Each generator segment may carry its copy of the curve reversed or
// mirrored (copies.h), and the stage-0 figure may be a polyline of its
// own, each of whose segments is replaced by a copy of the curve.
struct curve {
    std::vector<point> points;
    std::string flags;              // one of p, r, m, b per segment; empty: all p
    std::vector<point> initiator;   // the stage-0 figure; empty: the base segment
    double ox = 16, oy = 400;       // pixel of curve point (0, 0) in the frame, y down
    double scale = 768;             // pixels per curve unit in the frame
    int frame_width = picture_width, frame_height = picture_height;
};

// Whether every copy is plain and the figure is the base segment: the
// curve as the viewer draws it, generator points taken as they are.
bool is_plain(const curve& c);

// The stage-0 figure: the initiator, or the base segment from the
// generator's first point to its last.
std::vector<point> figure_of(const curve& c);

// Why the flags or the initiator cannot be drawn, or "": flags of the
// wrong length or with another letter, an initiator of fewer than two
// points, with a point that is not finite or a segment of no length.
std::string check_shape(const curve& c);

// Preset k (is_preset(k)) with its placement, from the table of
// built-in curves (presets.h).
curve preset_curve(int k);

// Whether a curve with no placement given is placed by a fit of its
// stage into the picture (fit.h) rather than by the placement it comes
// with: every curve but a preset drawn as the viewer draws it (is_plain).
// `from_preset`: c is a preset's curve, perhaps with flags or an
// initiator of its own.
bool placed_by_fit(const curve& c, bool from_preset);

// Leaf segments of a stage: segments to the power of depth. Exact while
// below 2^53, which covers every limit it is compared with.
double leaves_at(int segments, int depth);

// The deepest stage (depth_max at most) with at most `leaves` leaves.
int deepest_within(int segments, double leaves);

// The stage drawn of an own generator unless another is asked for: the
// deepest with at most leaves_default leaf segments.
int default_depth(int segments);

// The same for a whole curve, whose figure may have several segments:
// leaves of a stage, the deepest within a count, the default stage.
double curve_leaves(const curve& c, int depth);
int curve_deepest_within(const curve& c, double leaves);
int curve_default_depth(const curve& c);

// A leaf count as messages show it: every digit while the count is
// exact (below 2^53), else three significant digits; 31^29 is far
// beyond any integer type.
std::string count_text(double n);

// Point g of a generator segment fitted onto a parent segment that
// starts at (ax, ay) and runs by (dx, dy): (gx, gy) turned and scaled by
// the parent, then moved to its start. Every walk computes children
// through this one expression, in this order.
inline void place(double gx, double gy, double ax, double ay, double dx, double dy, double& x, double& y)
{
    x = (gx * dx - gy * dy) + ax;
    y = (gx * dy + gy * dx) + ay;
}

// Window pixel of a curve coordinate under an origin and a scale: round
// half up by truncation toward zero, in this order, as every picture of
// the program is made.
inline int pixel_x_of(double ox, double scale, double x)
{
    return static_cast<int>((ox + x * scale) + 0.5);
}

inline int pixel_y_of(double oy, double scale, double y)
{
    return static_cast<int>((oy - y * scale) + 0.5);
}
