#include "render/frame.h"

#include <cstdlib>

#include "draw/svg.h"
#include "render/failure.h"

namespace {

// How far a colour must be from the background's, in some component, to
// be seen at all: magma's first stop (0, 0, 4) on black is not.
constexpr int seen_difference = 8;

// Whether `c` is seen on col's background: always on none.
bool seen_on(rgb c, const colouring& col)
{
    const rgb bg = col.background;
    return col.transparent || std::abs(c.r - bg.r) > seen_difference || std::abs(c.g - bg.g) > seen_difference ||
           std::abs(c.b - bg.b) > seen_difference;
}

}  // namespace

picture indexed(const drawing& d, const colouring& col)
{
    picture pic(d.pixels());
    paint_indices(d, col, pic.data());
    return pic;
}

drawing stage_drawing(const curve& c, int depth, const colouring& col, const leaf_progress& progress,
                      const stroke& line)
{
    drawing d;
    std::string why;
    if (line.plain()) {
        why = draw_stage(c, depth, col, d, progress);
    } else {
        const zoom::view v{picture_width, picture_height, "", "", "1", depth};
        zoom::stats st;
        why = draw_stroked_view(c, v, col, line, d, st);
        if (why.empty() && !st.complete)
            why = view_unfinished(v);
    }
    if (!why.empty())
        throw failure{status_usage, why};
    return d;
}

frame_look look_of(const picture& indices, const std::vector<rgb>& table, const colouring& col)
{
    std::vector<bool> visible(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        visible[i] = i != 0 && seen_on(table[i], col);
    frame_look look{false, false};
    for (const unsigned char i : indices) {
        look.lit = look.lit || i != 0;
        look.seen = look.seen || visible[i];
    }
    return look;
}

frame_look look_of(const drawing& d, const colouring& col)
{
    frame_look look{false, false};
    colour_memo memo(col);
    for (std::size_t i = 0; i < d.pixels() && !look.seen; ++i)
        if (d.lit[i]) {
            look.lit = true;
            look.seen = seen_on(d.keeps_t() ? memo.at(d.t[i]) : col.stops[0], col);
        }
    return look;
}

frame_look operator+(frame_look a, frame_look b)
{
    return {a.lit || b.lit, a.seen || b.seen};
}
