#include "render/picture.h"

#include <cmath>
#include <cstring>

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

void draw_stage_colours(const curve& c, int depth, const colouring& col, rgb_picture& pic,
                        const leaf_progress& progress)
{
    pic.resize(3 * picture_width * picture_height);
    const rgb bg = col.background;
    if (bg.r == bg.g && bg.g == bg.b) {
        std::memset(pic.data(), bg.r, pic.size());  // grey, black or white: one byte value
    } else {
        for (std::size_t i = 0; i < pic.size(); i += 3) {
            pic[i] = bg.r;
            pic[i + 1] = bg.g;
            pic[i + 2] = bg.b;
        }
    }
    const point first = figure_of(c).front();
    const reach_box box = reach_of(c);
    if (!box.holds(first.x, first.y))
        refuse_beyond_reach(first.x, first.y);
    int px = pixel_x_of(c.ox, c.scale, first.x);
    int py = pixel_y_of(c.oy, c.scale, first.y);
    rgb ink = col.at(0);  // the curve's start, lit as draw_stage lights it
    if (in_area(px, py))
        std::memcpy(&pic[3 * (static_cast<std::size_t>(py) * picture_width + static_cast<std::size_t>(px))], &ink, 3);
    const auto put = [&pic, &ink](int x, int y) {
        unsigned char* p = &pic[3 * (static_cast<std::size_t>(y) * picture_width + static_cast<std::size_t>(x))];
        p[0] = ink.r;
        p[1] = ink.g;
        p[2] = ink.b;
    };
    long count = 0;
    colour_memo colour(col);
    rgb pen_ink = ink;  // the colour the pen's pixel has now
    walk_stage_t(c, depth, [&](double x, double y, double t) {
        if (!box.holds(x, y))
            refuse_beyond_reach(x, y);
        ink = colour.at(t);
        const int ex = pixel_x_of(c.ox, c.scale, x);
        const int ey = pixel_y_of(c.oy, c.scale, y);
        if (ex == px && ey == py) {  // most leaves of a deep stage: one pixel, the pen's
            if (!(ink == pen_ink) && in_area(px, py))
                put(px, py);
            pen_ink = ink;
        } else if (!line_rejected(px, py, ex, ey)) {
            line_points(px, py, ex, ey, put);
        }
        px = ex;
        py = ey;
        pen_ink = ink;
        if (++count == progress_every && progress) {
            progress(count);
            count = 0;
        }
    });
    if (progress)
        progress(count);
}
