#include "render/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

double leaves_at(int segments, int depth)
{
    double leaves = 1;
    for (int i = 0; i < depth; ++i)
        leaves *= segments;
    return leaves;
}

reach_box reach_of_placement()
{
    return {(-reach - ixc) / scale, (reach - ixc) / scale,
            (iyc - reach) / scale, (iyc + reach) / scale};
}

namespace {

[[noreturn]] void refuse_overflow()
{
    throw failure{status_usage, "the curve's coordinates overflow at this depth; choose a smaller one"};
}

}  // namespace

void refuse_beyond_reach(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        refuse_overflow();
    throw failure{status_usage, "the placement maps the curve beyond pixel coordinates of +-1000000; "
                                "use a smaller --scale or an --origin nearer the picture"};
}

void draw_stage(int depth, picture& pic)
{
    pic.assign(picture_width * picture_height, 0);
    nn = depth;
    start_walk();
    // The pen is mapped before the walk checks a leaf: curve point 0 must
    // be within reach first, or its pixel would overflow int.
    const reach_box box = reach_of_placement();
    if (!(xa[0] >= box.xlo && xa[0] <= box.xhi && ya[0] >= box.ylo && ya[0] <= box.yhi))
        refuse_beyond_reach(xa[0], ya[0]);
    int px = pixel_x(xa[0]);  // the pen: where the last leaf line ended
    int py = pixel_y(ya[0]);
    // The first line always starts with the pen's pixel, and every line
    // ends with its end pixel, if in the area; so a leaf that ends where
    // the pen is (most leaves of a deep stage) adds nothing.
    if (in_area(px, py))
        pic[py * picture_width + px] = 1;
    walk_checked([&](double x, double y) {
        const int ex = pixel_x(x);
        const int ey = pixel_y(y);
        if (ex == px && ey == py)
            return;
        if (!line_rejected(px, py, ex, ey))
            line_points(px, py, ex, ey, [&pic](int lx, int ly) { pic[ly * picture_width + lx] = 1; });
        px = ex;
        py = ey;
    });
}

bounds stage_bounds(int depth)
{
    nn = depth;
    start_walk();
    bounds box{xa[0], xa[0], ya[0], ya[0]};
    long count = 0;
    walk([&] {
        if (!std::isfinite(xb[nn]) || !std::isfinite(yb[nn]))
            refuse_overflow();  // min and max would pass over a NaN
        box.xmin = std::min(box.xmin, xb[nn]);
        box.xmax = std::max(box.xmax, xb[nn]);
        box.ymin = std::min(box.ymin, yb[nn]);
        box.ymax = std::max(box.ymax, yb[nn]);
        if (++count == progress_every) {
            progress_add(count);
            count = 0;
        }
    });
    progress_add(count);
    return box;
}

void fit_placement(const bounds& box)
{
    const double width = box.xmax - box.xmin;
    const double height = box.ymax - box.ymin;
    if (!std::isfinite(width) || !std::isfinite(height))
        refuse_overflow();
    const double inf = std::numeric_limits<double>::infinity();
    const double room_x = (picture_width - 2 * fit_margin) / width;    // inf when flat
    const double room_y = (picture_height - 2 * fit_margin) / height;
    const double s = width > 0 || height > 0 ? std::min(room_x, room_y) : 1;  // a dot: any scale
    const double ox = std::round(picture_width / 2.0 - (box.xmin + box.xmax) / 2 * s);
    const double oy = std::round(picture_height / 2.0 + (box.ymin + box.ymax) / 2 * s);
    const double int_safe = 2e9;  // ixc and iyc are ints
    if (s == inf || !(std::abs(ox) <= int_safe && std::abs(oy) <= int_safe))
        throw failure{status_usage, "cannot fit the curve into the picture (too small, or too far from "
                                    "0,0 for its size); place it with --origin and --scale"};
    ixc = static_cast<int>(ox);
    iyc = static_cast<int>(oy);
    scale = s;
}
