#include "render/frame.h"

#include "render/failure.h"

picture indexed(const drawing& d, const colouring& col)
{
    picture pic(d.pixels());
    paint_indices(d, col, pic.data());
    return pic;
}

drawing stage_drawing(const curve& c, int depth, const colouring& col, const leaf_progress& progress)
{
    drawing d;
    if (const std::string why = draw_stage(c, depth, col, d, progress); !why.empty())
        throw failure{status_usage, why};
    return d;
}
