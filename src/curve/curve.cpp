#include "curve/curve.h"

#include "curve/limits.h"
#include "curve/state.h"

curve preset_curve(int k)
{
    const preset& p = presets[k - 1];
    curve c;
    for (int i = 0; i <= p.br; ++i)
        c.points.push_back({p.x[i], p.y[i]});
    c.ox = p.ixc;
    c.oy = p.iyc;
    c.scale = p.scale;
    return c;
}

double leaves_at(int segments, int depth)
{
    double leaves = 1;
    for (int i = 0; i < depth; ++i)
        leaves *= segments;
    return leaves;
}

int deepest_within(int segments, double leaves)
{
    int depth = 0;
    while (depth < depth_max && leaves_at(segments, depth + 1) <= leaves)
        ++depth;
    return depth;
}

int default_depth(int segments)
{
    return deepest_within(segments, leaves_default);
}
