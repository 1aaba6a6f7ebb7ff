#include "render/frame.h"

#include "render/failure.h"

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
    }
    if (!why.empty())
        throw failure{status_usage, why};
    return d;
}
