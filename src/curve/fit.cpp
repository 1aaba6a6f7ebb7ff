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
        if (++count == progress_every && progress) {
            progress(count);
            count = 0;
        }
    });
    if (progress)
        progress(count);
    return finite ? "" : overflow;
}

std::string fit_box(curve& c, const bounds& box)
{
    const double width = box.xmax - box.xmin;
    const double height = box.ymax - box.ymin;
    if (!std::isfinite(width) || !std::isfinite(height))
        return overflow;
    const double inf = std::numeric_limits<double>::infinity();
    const double room_x = (picture_width - 2 * fit_margin) / width;  // inf when flat
    const double room_y = (picture_height - 2 * fit_margin) / height;
    const double s = width > 0 || height > 0 ? std::min(room_x, room_y) : 1;  // a dot: any scale
    const double ox = std::round(picture_width / 2.0 - (box.xmin + box.xmax) / 2 * s);
    const double oy = std::round(picture_height / 2.0 + (box.ymin + box.ymax) / 2 * s);
    const double int_safe = 2e9;  // the origin stays a whole number that an int holds
    if (s == inf || !(std::abs(ox) <= int_safe && std::abs(oy) <= int_safe))
        return "cannot fit the curve into the picture (too small, or too far from 0,0 for its size)";
    c.ox = ox;
    c.oy = oy;
    c.scale = s;
    return "";
}

std::string fit_curve(curve& c, int depth)
{
    if (c.points.size() < 2 || depth < 0 || depth > depth_max || curve_leaves(c, depth) > leaves_default)
        return "cannot fit this stage: it has more than " + std::to_string(static_cast<long long>(leaves_default)) +
               " leaf segments";
    bounds box;
    if (std::string why = stage_bounds(c, depth, box); !why.empty())
        return why;
    return fit_box(c, box);
}
