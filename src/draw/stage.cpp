#include "draw/stage.h"

#include <cmath>

reach_box reach_of(const curve& c)
{
    return {(-reach - c.ox) / c.scale, (reach - c.ox) / c.scale, (c.oy - reach) / c.scale,
            (c.oy + reach) / c.scale};
}

std::string beyond_reach(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return "the curve's coordinates overflow at this depth; choose a smaller one";
    return "the placement maps the curve beyond pixel coordinates of +-1000000; "
           "use a smaller --scale or an --origin nearer the picture";
}

namespace {

// The pen of draw_stage: where the last leaf line ended, and the pixels
// it lights, with their t where the drawing keeps it (WithT).
template <bool WithT>
struct pen {
    std::uint8_t* lit;
    double* t_at;
    int x, y;
    double t = 0;

    void light(int px, int py)
    {
        const std::size_t i = static_cast<std::size_t>(py) * picture_width + static_cast<std::size_t>(px);
        lit[i] = 1;
        if constexpr (WithT)
            t_at[i] = t;
    }
    // A line from the pen to (ex, ey); every line ends with its end pixel,
    // if in the area, so a leaf that ends where the pen is (most leaves
    // of a deep stage) only gives the pen's pixel its t.
    void line_to(int ex, int ey)
    {
        if (ex == x && ey == y) {
            if constexpr (WithT)
                if (in_area(x, y))
                    light(x, y);
            return;
        }
        if (!line_rejected(x, y, ex, ey))
            line_points(x, y, ex, ey, [this](int lx, int ly) { light(lx, ly); });
        x = ex;
        y = ey;
    }
};

// Stage `depth` of c drawn with the pen from curve point 0 (within
// reach), each leaf's line with its t when WithT: its palette position
// frac(cycles t) when cycles is not 1.
template <bool WithT>
std::string draw_with_pen(const curve& c, int depth, drawing& out, const point& first, double cycles,
                          const leaf_progress& progress)
{
    pen<WithT> p{out.lit.data(), out.t.data(), pixel_x_of(c.ox, c.scale, first.x), pixel_y_of(c.oy, c.scale, first.y)};
    if (in_area(p.x, p.y))
        p.light(p.x, p.y);  // the first line always starts with the pen's pixel
    const auto to = [&](double x, double y) { p.line_to(pixel_x_of(c.ox, c.scale, x), pixel_y_of(c.oy, c.scale, y)); };
    if constexpr (WithT)
        return walk_checked(
            c, depth,
            [&](double x, double y, double t) {
                p.t = cycles == 1 ? t : cycle_position(cycles * t);
                to(x, y);
            },
            progress);
    else
        return walk_checked(c, depth, to, progress);
}

}  // namespace

std::string draw_stage(const curve& c, int depth, const colouring& col, drawing& out,
                       const leaf_progress& progress)
{
    clear_drawing(out, picture_width, picture_height, col);
    // The pen is mapped only once curve point 0 is known to be within
    // reach, or its pixel would overflow int.
    const point first = figure_of(c).front();
    if (!reach_of(c).holds(first.x, first.y))
        return beyond_reach(first.x, first.y);
    if (!out.keeps_t())
        return draw_with_pen<false>(c, depth, out, first, 1, progress);
    // A span takes t as it is, and spreads it once all is drawn.
    std::string why = draw_with_pen<true>(c, depth, out, first, col.span_view ? 1 : col.cycles, progress);
    if (why.empty() && col.span_view)
        spread_over_view(out, col.cycles);
    return why;
}
