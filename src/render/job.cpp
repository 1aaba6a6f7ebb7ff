#include "render/job.h"

#include <cctype>
#include <cstdio>

#include "render/gif_file.h"
#include "render/output.h"
#include "render/picture.h"
#include "render/png_file.h"
#include "render/svg_file.h"

namespace {

enum class format { png, gif, svg };

format format_of(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    std::string ext;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        for (char c : path.substr(dot + 1))
            ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png")
        return format::png;
    if (ext == "gif")
        return format::gif;
    if (ext == "svg")
        return format::svg;
    throw failure{status_usage, "cannot tell the format of '" + path + "': name it .png, .gif or .svg"};
}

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

}  // namespace

int default_depth(int segments)
{
    int depth = 0;
    while (depth < depth_max && leaves_at(segments, depth + 1) <= custom_leaves_default)
        ++depth;
    return depth;
}

void run_job(const job& j)
{
    if (j.output.empty())
        throw failure{status_usage, "no output file: give -o FILE (.png, .gif or .svg)"};
    const format kind = format_of(j.output);
    load_curve(j);
    const int depth = j.depth >= 0 ? j.depth : nmax;
    const double leaves = leaves_at(br, depth);
    if (leaves > leaves_max)
        throw failure{status_usage, "depth " + std::to_string(depth) + " has " + std::to_string(br) + "^" +
                                        std::to_string(depth) + " = " + count_text(leaves) +
                                        " leaf segments, more than " + count_text(leaves_max)};
    if (kind == format::svg && leaves > svg_segments_max)
        throw failure{status_usage, "an SVG takes at most 2000000 segments; depth " + std::to_string(depth) +
                                        " has " + count_text(leaves)};

    double work = leaves;
    if (kind == format::gif)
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

    output_file out(j.output);
    try {
        if (kind == format::png)
            write_stage_png(out.temp(), depth);
        else if (kind == format::gif)
            write_construction_gif(out.temp(), depth);
        else
            write_stage_svg(out.temp(), depth);
    } catch (failure& f) {
        if (f.status == status_io)
            f.message = "cannot write '" + j.output + "': " + f.message;
        throw;
    }
    out.commit();
    progress_end();
}
