#include "render/job.h"

#include <algorithm>
#include <cstdio>

#include "render/format.h"
#include "render/gif_file.h"
#include "render/output.h"
#include "render/picture.h"
#include "render/png_file.h"
#include "render/svg_file.h"

namespace {

// Puts the job's generator (or preset) into the curve state.
void load_curve(const job& j)
{
    if (j.generator.empty()) {
        apply_preset(j.preset);
        return;
    }
    br = static_cast<int>(j.generator.size()) - 1;
    for (int i = 0; i <= br; ++i) {
        xx1[i] = j.generator[i].first;
        yy1[i] = j.generator[i].second;
    }
    nmax = default_depth(br);
}

// A leaf count: every digit while the count is exact (below 2^53), else
// three significant digits; 31^29 is far beyond any integer type.
std::string count_text(double n)
{
    if (n < 0x1p53)
        return std::to_string(static_cast<long long>(n));
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", n);
    return text;
}

// The stage to draw: -d, or else the curve's default within the SVG's
// limit. Throws a usage failure naming the deepest stage that works.
int choose_depth(const job& j, file_format kind)
{
    const bool svg = kind == file_format::svg;
    if (j.depth < 0)  // every preset's deepest stage is within leaves_max, bar in the fuzzing build
        return std::min({nmax, deepest_within(br, leaves_max), svg ? deepest_within(br, svg_segments_max) : nmax});
    const double leaves = leaves_at(br, j.depth);
    const std::string depth = std::to_string(j.depth);
    if (leaves > leaves_max)
        throw failure{status_usage, "depth " + depth + " has " + std::to_string(br) + "^" + depth + " = " +
                                        count_text(leaves) + " leaf segments, more than " + count_text(leaves_max) +
                                        "; the deepest is " +
                                        std::to_string(deepest_within(br, leaves_max))};
    if (svg && leaves > svg_segments_max)
        throw failure{status_usage, "an SVG takes at most 2000000 segments; depth " + depth + " has " +
                                        count_text(leaves) + "; the deepest is " +
                                        std::to_string(deepest_within(br, svg_segments_max))};
    return j.depth;
}

}  // namespace

int deepest_within(int segments, double leaves)
{
    int depth = 0;
    while (depth < depth_max && leaves_at(segments, depth + 1) <= leaves)
        ++depth;
    return depth;
}

int default_depth(int segments)
{
    return deepest_within(segments, custom_leaves_default);
}

void run_job(const job& j)
{
    if (j.output.empty())
        throw failure{status_usage, "no output file: give -o FILE (.png, .gif or .svg)"};
    const file_format kind = choose_format(j.output, j.format);
    load_curve(j);
    const int depth = choose_depth(j, kind);
    const double leaves = leaves_at(br, depth);
    output_file out(j.output, is_binary(kind));  // refuses a bad target before the work

    double work = leaves;
    if (kind == file_format::gif)
        for (int stage = 1; stage < depth; ++stage)
            work += leaves_at(br, stage);
    const bool fit = !j.placed && !j.generator.empty();
    progress_begin(fit ? work + leaves : work);
    if (j.placed) {
        ixc = j.origin_x;
        iyc = j.origin_y;
        scale = j.scale;
    } else if (fit) {
        fit_placement(stage_bounds(depth));
    }

    write_output(out, j.output, [&](const std::string& path) {
        if (kind == file_format::png)
            write_stage_png(path, depth);
        else if (kind == file_format::gif)
            write_construction_gif(path, depth);
        else
            write_stage_svg(path, depth);
    });
}
