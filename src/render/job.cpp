#include "render/job.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "curve/state.h"
#include "render/format.h"
#include "render/gif_file.h"
#include "render/output.h"
#include "render/picture.h"
#include "render/png_file.h"
#include "render/progress.h"
#include "render/svg_file.h"
#include "render/video_job.h"

namespace {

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

// What a fit that fails for want of room adds: how to place by hand.
std::string placing_hint(const std::string& why)
{
    return why.rfind("cannot fit", 0) == 0 ? "; place it with --origin and --scale" : "";
}

// The stage to draw: -d, or else the curve's default within the SVG's
// limit. Throws a usage failure naming the deepest stage that works.
int choose_depth(const job& j, int segments, file_format kind)
{
    const bool svg = kind == file_format::svg;
    if (j.depth < 0)  // every preset's deepest stage is within leaves_max, bar in the fuzzing build
        return std::min({job_default_depth(j), deepest_within(segments, leaves_max),
                         svg ? deepest_within(segments, svg_segments_max) : depth_max});
    const double leaves = leaves_at(segments, j.depth);
    const std::string depth = std::to_string(j.depth);
    if (leaves > leaves_max)
        throw failure{status_usage, "depth " + depth + " has " + std::to_string(segments) + "^" + depth + " = " +
                                        count_text(leaves) + " leaf segments, more than " + count_text(leaves_max) +
                                        "; the deepest is " + std::to_string(deepest_within(segments, leaves_max))};
    if (svg && leaves > svg_segments_max)
        throw failure{status_usage, "an SVG takes at most " + count_text(svg_segments_max) + " segments; depth " +
                                        depth + " has " + count_text(leaves) + "; the deepest is " +
                                        std::to_string(deepest_within(segments, svg_segments_max))};
    return j.depth;
}

// Stage `depth` of c as an SVG file: curve point 0 and every leaf end in
// pixel coordinates before rounding, yellow on a black 800 x 600 background.
void write_stage_svg(const std::string& path, const curve& c, int depth)
{
    std::ofstream svg;
    open_text(svg, path);
    svg_begin(svg, picture_width, picture_height);
    // Pixel coordinates of the viewer's mapping, without its rounding.
    const auto px = [&c](double x) { return c.ox + x * c.scale; };
    const auto py = [&c](double y) { return c.oy - y * c.scale; };
    svg_paths paths(svg);
    paths.move(px(c.points.front().x), py(c.points.front().y));
    walk_checked(c, depth, [&](double x, double y) { paths.line(px(x), py(y)); }, progress_add);
    paths.finish();
    svg_end(svg);
    close_text(svg);
}

}  // namespace

curve job_curve(const job& j)
{
    curve c;
    if (j.generator.empty())
        c = preset_curve(j.preset);
    else
        for (const auto& [x, y] : j.generator)
            c.points.push_back({x, y});
    if (j.placed) {
        c.ox = j.origin_x;
        c.oy = j.origin_y;
        c.scale = j.scale;
    }
    return c;
}

int job_default_depth(const job& j)
{
    return j.generator.empty() ? presets[j.preset - 1].nmax : default_depth(static_cast<int>(j.generator.size()) - 1);
}

void run_job(const job& j)
{
    if (j.output.empty())
        throw failure{status_usage, "no output file: give -o FILE (.png, .gif, .svg, .mp4 or .webm)"};
    const file_format kind = choose_format(j.output, j.format);
    check_video_options(j, kind, picture_width, picture_height);
    curve c = job_curve(j);
    const int segments = static_cast<int>(c.points.size()) - 1;
    const int depth = choose_depth(j, segments, kind);
    const double leaves = leaves_at(segments, depth);
    output_file out(j.output, is_binary(kind));  // refuses a bad target before the work

    double work = leaves;
    if (kind == file_format::gif || is_video(kind))
        for (int stage = 1; stage < depth; ++stage)
            work += leaves_at(segments, stage);
    const bool fit = !j.placed && !j.generator.empty();
    progress_begin(fit ? work + leaves : work);
    if (fit) {
        bounds box;
        if (std::string why = stage_bounds(c, depth, box, progress_add); !why.empty())
            throw failure{status_usage, why};
        if (std::string why = fit_box(c, box); !why.empty())
            throw failure{status_usage, why + placing_hint(why)};
    }

    write_output(out, j.output, [&](const std::string& path) {
        if (kind == file_format::png)
            write_stage_png(path, c, depth);
        else if (kind == file_format::gif)
            write_construction_gif(path, c, depth);
        else if (is_video(kind))
            write_construction_video(path, video_settings_of(j, kind, picture_width, picture_height),
                                     depth == 0 ? 0 : 1, depth, [&c](int stage) {
                                         picture pic;
                                         draw_stage(c, stage, pic);
                                         return pic;
                                     });
        else
            write_stage_svg(path, c, depth);
    });
}
