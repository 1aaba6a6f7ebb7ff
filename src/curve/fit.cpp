/*
 * Places a curve in a picture and decides which stage to draw. A fit checks the depth, walks the
 * stage to find its bounding box, then derives scale and origin from the box. Checking first keeps
 * the walk within leaves_max. Failures come back as message text, empty on success, and the
 * curve's placement changes only once every check has passed.
 */
#include "curve/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "curve/limits.h"

namespace {

const char* const overflow = "the curve's coordinates overflow at this depth; choose a smaller one";

}  // namespace

std::string stage_bounds(const curve& c, int depth, bounds& box, const leaf_progress& progress)
{
    const point first = figure_of(c).front();
    box = {first.x, first.x, first.y, first.y};
    bool finite = std::isfinite(first.x) && std::isfinite(first.y);
    long count = 0;
    walk_stage(c, depth, [&](double x, double y) {
        finite = finite && std::isfinite(x) && std::isfinite(y);  // min and max would pass over a NaN
        box.xmin = std::min(box.xmin, x);
        box.xmax = std::max(box.xmax, x);
        box.ymin = std::min(box.ymin, y);
        box.ymax = std::max(box.ymax, y);
        // Progress gets the leaves since the last call, not a running total; the call after the
        // walk hands over the remainder, which may be 0.
        if (++count == progress_every && progress) {
            progress(count);
            count = 0;
        }
    });
    if (progress)
        progress(count);
    return finite ? "" : overflow;
}

std::string fit_box(curve& c, const bounds& box, int width, int height)
{
    const double box_width = box.xmax - box.xmin;
    const double box_height = box.ymax - box.ymin;
    // Finite corners can still lie too far apart: from -1e308 to 1e308 the width overflows to
    // infinity.
    if (!std::isfinite(box_width) || !std::isfinite(box_height))
        return overflow;
    const double inf = std::numeric_limits<double>::infinity();
    const int margin = std::min(fit_margin, std::min(width, height) / 4);  // a tiny picture keeps some room
    const double room_x = (width - 2 * margin) / box_width;  // inf when flat
    const double room_y = (height - 2 * margin) / box_height;
    // A flat side divides by zero and gives infinite room, so min takes the other side's scale.
    const double s = box_width > 0 || box_height > 0 ? std::min(room_x, room_y) : 1;  // a dot: any scale
    // Puts the box's centre on the picture's centre: width 800, x from 0 to 1 and scale 700 give
    // 400 - 350 = 50.
    const double ox = std::round(width / 2.0 - (box.xmin + box.xmax) / 2 * s);
    const double oy = std::round(height / 2.0 + (box.ymin + box.ymax) / 2 * s);
    const double int_safe = 2e9;  // the origin stays a whole number that an int holds
    // Written as a negated <= so that a NaN origin is refused as well.
    if (s == inf || !(std::abs(ox) <= int_safe && std::abs(oy) <= int_safe))
        return "cannot fit the curve into the picture (too small, or too far from 0,0 for its size)";
    c.ox = ox;
    c.oy = oy;
    c.scale = s;
    c.frame_width = width;
    c.frame_height = height;
    return "";
}

std::string check_stage(const curve& c, int depth)
{
    const std::string d = std::to_string(depth);
    if (c.points.size() < static_cast<std::size_t>(points_min))  // no stage at all to walk
        return "a generator needs at least " + std::to_string(points_min) + " points";
    if (depth < 0 || depth > depth_max)
        return "depth: " + d + " is not within 0.." + std::to_string(depth_max);
    const double leaves = curve_leaves(c, depth);
    if (leaves <= leaves_max)
        return "";
    const std::string figure = c.initiator.empty() ? "" : std::to_string(c.initiator.size() - 1) + " x ";
    return "depth " + d + " has " + figure + std::to_string(c.points.size() - 1) + "^" + d + " = " +
           count_text(leaves) + " leaf segments, more than " + count_text(leaves_max) + "; the deepest is " +
           std::to_string(deepest_stage(c));
}

int deepest_stage(const curve& c)
{
    return curve_deepest_within(c, leaves_max);
}

std::string choose_stage(const curve& c, int asked, int fallback, double leaves_within, bool construction,
                         stage_choice& out)
{
    // A negative depth means none was asked for. An asked depth need only pass check_stage;
    // fallback and leaves_within limit just the automatic choice.
    if (asked >= 0) {
        if (std::string why = check_stage(c, asked); !why.empty())
            return why;
        out.depth = asked;
    } else {
        out.depth = std::min({fallback, deepest_stage(c), curve_deepest_within(c, leaves_within)});
    }
    out.leaves = curve_leaves(c, out.depth);
    out.walked = out.leaves;
    // A construction also walks the stages from 1 up to the chosen one: 4 segments at depth 3 make
    // 64 + 4 + 16 = 84 leaves.
    for (int stage = 1; construction && stage < out.depth; ++stage)
        out.walked += curve_leaves(c, stage);
    return "";
}

std::string fit_curve(curve& c, int depth, int width, int height, const leaf_progress& progress)
{
    if (std::string why = check_stage(c, depth); !why.empty())
        return why;
    bounds box;
    if (std::string why = stage_bounds(c, depth, box, progress); !why.empty())
        return why;
    return fit_box(c, box, width, height);
}
