/*
 * Builds curves from the preset table, checks their flags and initiator, and counts leaf segments
 * to choose depths. Counts are doubles because deep stages outgrow integer types. The whole-curve
 * functions multiply the generator's count by the figure's segments, so a polyline figure is
 * charged for each of its copies.
 */
#include "curve/curve.h"

#include <cmath>
#include <cstdio>

#include "curve/limits.h"
#include "curve/presets.h"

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
    // Tests the next stage before stepping to it: 4 segments within 1000 leaves stop at depth 4,
    // as 4^4 = 256 and 4^5 = 1024. A single segment has one leaf at any depth, so there depth_max
    // ends the loop.
    while (depth < depth_max && leaves_at(segments, depth + 1) <= leaves)
        ++depth;
    return depth;
}

int default_depth(int segments)
{
    return deepest_within(segments, leaves_default);
}

bool is_plain(const curve& c)
{
    return c.initiator.empty() && c.flags.find_first_not_of('p') == std::string::npos;
}

bool placed_by_fit(const curve& c, bool from_preset)
{
    return !from_preset || !is_plain(c);
}

std::vector<point> figure_of(const curve& c)
{
    if (!c.initiator.empty())
        return c.initiator;
    return {c.points.front(), c.points.back()};
}

std::string check_shape(const curve& c)
{
    // Needs at least one generator point, or this unsigned subtraction wraps around.
    const std::size_t segments = c.points.size() - 1;
    if (!c.flags.empty()) {
        if (const std::size_t bad = c.flags.find_first_not_of("prmb"); bad != std::string::npos)
            return "flags: '" + c.flags.substr(bad, 1) +
                   "' is not a flag; each segment takes p (plain), r (reversed), m (mirrored) or b (both)";
        if (c.flags.size() != segments)
            return "flags: " + std::to_string(c.flags.size()) + " letters for " + std::to_string(segments) +
                   " generator segments; give one per segment";
    }
    if (c.initiator.empty())
        return "";
    if (c.initiator.size() < 2)
        return "initiator: needs at least 2 points; got " + std::to_string(c.initiator.size());
    if (c.initiator.size() > initiator_points_max)
        return "initiator: takes at most " + std::to_string(initiator_points_max) + " points; got " +
               std::to_string(c.initiator.size());
    for (const point& q : c.initiator)
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return "initiator: its points must be finite numbers";
    // Compares neighbours only, so a closed figure that ends on its first point passes.
    for (std::size_t i = 0; i + 1 < c.initiator.size(); ++i)
        if (c.initiator[i].x == c.initiator[i + 1].x && c.initiator[i].y == c.initiator[i + 1].y)
            return "initiator: segment " + std::to_string(i + 1) + " has no length (its two points are the same)";
    return "";
}

double curve_leaves(const curve& c, int depth)
{
    const double figure = c.initiator.empty() ? 1 : static_cast<double>(c.initiator.size() - 1);
    return figure * leaves_at(static_cast<int>(c.points.size()) - 1, depth);
}

int curve_deepest_within(const curve& c, double leaves)
{
    int depth = 0;
    // The figure's factor counts here: 3 figure segments of a 4-segment generator within 200
    // leaves give depth 3, 3 x 64 = 192.
    while (depth < depth_max && curve_leaves(c, depth + 1) <= leaves)
        ++depth;
    return depth;
}

int curve_default_depth(const curve& c)
{
    return curve_deepest_within(c, leaves_default);
}

std::string count_text(double n)
{
    // Tested before the cast, since converting a double too large for long long is undefined.
    if (n < 0x1p53)
        return std::to_string(static_cast<long long>(n));
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", n);
    return text;
}
