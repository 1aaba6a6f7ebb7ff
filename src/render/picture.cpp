#include "render/picture.h"

#include <cmath>

reach_box reach_of(const curve& c)
{
    return {(-reach - c.ox) / c.scale, (reach - c.ox) / c.scale, (c.oy - reach) / c.scale,
            (c.oy + reach) / c.scale};
}

void refuse_beyond_reach(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        throw failure{status_usage, "the curve's coordinates overflow at this depth; choose a smaller one"};
    throw failure{status_usage, "the placement maps the curve beyond pixel coordinates of +-1000000; "
                                "use a smaller --scale or an --origin nearer the picture"};
}

void draw_stage(const curve& c, int depth, picture& pic, const leaf_progress& progress)
{
    pic.assign(picture_width * picture_height, 0);
    // The pen is mapped only once curve point 0 is known to be within
    // reach, or its pixel would overflow int.
    const point first = figure_of(c).front();
    if (!reach_of(c).holds(first.x, first.y))
        refuse_beyond_reach(first.x, first.y);
    int px = pixel_x_of(c.ox, c.scale, first.x);  // the pen: where the last leaf line ended
    int py = pixel_y_of(c.oy, c.scale, first.y);
    // The first line always starts with the pen's pixel, and every line
    // ends with its end pixel, if in the area; so a leaf that ends where
    // the pen is (most leaves of a deep stage) adds nothing.
    if (in_area(px, py))
        pic[py * picture_width + px] = 1;
    walk_checked(
        c, depth,
        [&](double x, double y) {
            const int ex = pixel_x_of(c.ox, c.scale, x);
            const int ey = pixel_y_of(c.oy, c.scale, y);
            if (ex == px && ey == py)
                return;
            if (!line_rejected(px, py, ex, ey))
                line_points(px, py, ex, ey, [&pic](int lx, int ly) { pic[ly * picture_width + lx] = 1; });
            px = ex;
            py = ey;
        },
        progress);
}
