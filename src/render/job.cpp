#include "render/job.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "curve/named.h"
#include "curve/presets.h"
#include "render/format.h"
#include "render/gif_file.h"
#include "render/output.h"
#include "render/picture.h"
#include "render/png_file.h"
#include "render/progress.h"
#include "render/svg_file.h"
#include "render/video_job.h"
#include "render/view_job.h"
#include "render/writers.h"

namespace {

// What a fit that fails for want of room adds: how to place by hand.
std::string placing_hint(const std::string& why)
{
    return why.rfind("cannot fit", 0) == 0 ? "; place it with --origin and --scale" : "";
}

// The stage to draw: -d, or else the curve's default within the SVG's
// limit. Throws a usage failure naming the deepest stage that works.
int choose_depth(const job& j, const curve& c, file_format kind)
{
    const bool svg = kind == file_format::svg;
    if (j.depth < 0)  // every preset's deepest stage is within leaves_max, bar in the fuzzing build
        return std::min({job_default_depth(j), deepest_stage(c),
                         svg ? curve_deepest_within(c, svg_segments_max) : depth_max});
    if (const std::string why = check_stage(c, j.depth); !why.empty())
        throw failure{status_usage, why};
    const double leaves = curve_leaves(c, j.depth);
    if (svg && leaves > svg_segments_max)
        throw failure{status_usage, "an SVG takes at most " + count_text(svg_segments_max) + " segments; depth " +
                                        std::to_string(j.depth) + " has " + count_text(leaves) + "; the deepest is " +
                                        std::to_string(curve_deepest_within(c, svg_segments_max))};
    return j.depth;
}

// Stage `depth` of c as an SVG file: curve point 0 and every leaf end in
// pixel coordinates before rounding, yellow on a black 800 x 600
// background, or in the colours asked for.
void write_stage_svg(const std::string& path, const curve& c, int depth, const colouring& col)
{
    std::ofstream svg;
    open_text(svg, path);
    svg_begin(svg, picture_width, picture_height, col);
    // Pixel coordinates of the viewer's mapping, without its rounding.
    const auto px = [&c](double x) { return c.ox + x * c.scale; };
    const auto py = [&c](double y) { return c.oy - y * c.scale; };
    svg_paths paths(svg);
    const point first = figure_of(c).front();
    if (col.stops.empty()) {
        paths.move(px(first.x), py(first.y));
        walk_checked(c, depth, [&](double x, double y) { paths.line(px(x), py(y)); }, progress_add);
    } else {
        const reach_box box = reach_of(c);
        if (!box.holds(first.x, first.y))
            refuse_beyond_reach(first.x, first.y);
        svg_palette_paths coloured(paths, col);
        coloured.move(px(first.x), py(first.y));
        long count = 0;
        walk_stage_t(c, depth, [&](double x, double y, double t) {
            if (!box.holds(x, y))
                refuse_beyond_reach(x, y);
            coloured.line(px(x), py(y), t);
            if (++count == progress_every) {
                progress_add(count);
                count = 0;
            }
        });
        progress_add(count);
        coloured.finish();
    }
    paths.finish();
    svg_end(svg);
    close_text(svg);
}

// The --info lines of the stage drawn: its depth, leaves and length
// (relative to the figure at stage 0).
std::string stage_info(const job& j, const curve& c)
{
    const int depth = j.depth >= 0 ? j.depth : std::min(job_default_depth(j), deepest_stage(c));
    const std::vector<point>& g = c.points;
    const double base = std::hypot(g.back().x - g.front().x, g.back().y - g.front().y);
    double ratio_sum = 0;
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        ratio_sum += std::hypot(g[i + 1].x - g[i].x, g[i + 1].y - g[i].y) / base;
    char length[32];
    std::snprintf(length, sizeof length, "%.6g", std::pow(ratio_sum, depth));
    return "depth: " + std::to_string(depth) + "\nleaves: " + count_text(curve_leaves(c, depth)) +
           "\nlength: " + length + "\n";
}

}  // namespace

curve job_curve(const job& j)
{
    curve c;
    if (!j.curve_name.empty())
        c = find_named_curve(j.curve_name)->c;
    else if (j.generator.empty())
        c = preset_curve(j.preset);
    else
        for (const auto& [x, y] : j.generator)
            c.points.push_back({x, y});
    if (!j.flags.empty())
        c.flags = j.flags;
    if (!j.initiator.empty()) {
        c.initiator.clear();
        for (const auto& [x, y] : j.initiator)
            c.initiator.push_back({x, y});
    }
    if (const std::string why = check_shape(c); !why.empty())
        throw failure{status_usage, why};
    if (j.placed) {
        c.ox = j.origin_x;
        c.oy = j.origin_y;
        c.scale = j.scale;
    }
    return c;
}

bool job_fitted(const job& j)
{
    return !j.placed && placed_by_fit(job_curve(j), j.generator.empty() && j.curve_name.empty());
}

int job_default_depth(const job& j)
{
    const curve c = job_curve(j);
    if (j.generator.empty() && j.curve_name.empty() && c.initiator.empty())
        return presets[j.preset - 1].nmax;
    return curve_default_depth(c);
}

void print_info(const job& j)
{
    const curve c = job_curve(j);
    const int segments = static_cast<int>(c.points.size()) - 1;
    const double dimension = similarity_dimension(c);
    char dim[32] = "none";
    if (!std::isnan(dimension))
        std::snprintf(dim, sizeof dim, "%.4f", dimension);
    const std::string flags = c.flags.empty() ? std::string(static_cast<std::size_t>(segments), 'p') : c.flags;
    const std::string depth = is_pixel_view(j) ? pixel_view_info(j) : stage_info(j, c);
    std::printf("segments: %d\nflags: %s\ndimension: %s\ncontracts: %s\n%s", segments, flags.c_str(), dim,
                std::isnan(dimension) ? "no" : "yes", depth.c_str());
}

void run_job(const job& j)
{
    const file_format kind = job_format(j);
    check_video_options(j, kind, picture_width, picture_height);
    curve c = job_curve(j);
    const int depth = choose_depth(j, c, kind);
    const double leaves = curve_leaves(c, depth);
    output_file out(j.output, is_binary(kind));  // refuses a bad target before the work

    double work = leaves;
    if (format_of(kind).frames)
        for (int stage = 1; stage < depth; ++stage)
            work += curve_leaves(c, stage);
    const bool fit = job_fitted(j);
    progress_begin(fit ? work + leaves : work);
    if (fit)
        if (std::string why = fit_curve(c, depth, progress_add); !why.empty())
            throw failure{status_usage, why + placing_hint(why)};

    write_output(out, j.output,
                 [&](const std::string& path) { format_of(kind).write_stage({path, j, c, depth, kind}); });
}

void stage_to_png(const stage_output& out)
{
    write_stage_png(out.path, out.c, out.depth, out.j.colours);
}

void stage_to_gif(const stage_output& out)
{
    write_construction_gif(out.path, out.c, out.depth, out.j.colours);
}

void stage_to_svg(const stage_output& out)
{
    write_stage_svg(out.path, out.c, out.depth, out.j.colours);
}

// Stages 1 to N as a video, in the GIF's colour table.
void stage_to_video(const stage_output& out)
{
    const curve& c = out.c;
    const colouring& col = out.j.colours;
    const auto draw = [&c, &col](int stage) {
        picture pic;
        if (col.is_default()) {
            draw_stage(c, stage, pic);
            return pic;
        }
        rgb_picture coloured;
        draw_stage_colours(c, stage, col, coloured);
        gif_indexer indexer(gif_table_of(col));
        return indexer.indices(coloured.data(), picture_width * picture_height);
    };
    write_construction_video(out.path, video_settings_of(out.j, out.kind, picture_width, picture_height),
                             out.depth == 0 ? 0 : 1, out.depth, draw);
}
