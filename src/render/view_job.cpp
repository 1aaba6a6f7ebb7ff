#include "render/view_job.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>

#include "render/format.h"
#include "render/frame_pipeline.h"
#include "render/gif_file.h"
#include "render/output.h"
#include "render/picture.h"
#include "render/png_file.h"
#include "render/svg_file.h"
#include "render/video_job.h"
#include "zoom/decimal.h"
#include "zoom/view.h"

namespace {

constexpr int zoom_frame_delay_cs = 4;

// The job's curve with its placement at zoom 1 for a view at `depth`.
// A stage is drawn as the stage job draws it: within check_stage, and a
// curve not placed by hand is fitted by that stage, so that the picture
// does not move with --size. At depth pixel it is fitted by its default
// stage.
curve curve_of(const job& j, int depth)
{
    curve c = job_curve(j);
    if (depth != zoom::depth_pixel)
        if (const std::string why = check_stage(c, depth); !why.empty())
            throw failure{status_usage, why};
    if (job_fitted(j))
        if (const std::string why = fit_curve(c, depth == zoom::depth_pixel ? job_default_depth(j) : depth);
            !why.empty())
            throw failure{status_usage, why};
    return c;
}

void check(const curve& c, const zoom::view& v)
{
    if (const std::string why = zoom::check_view(c, v); !why.empty())
        throw failure{status_usage, why};
}

void refuse_unfinished(const zoom::view& v)
{
    throw failure{status_usage, view_unfinished(v)};
}

picture draw(const curve& c, const zoom::view& v, int threads)
{
    picture pic;
    if (!zoom::draw_view(c, v, pic, view_parts_max, threads).complete)
        refuse_unfinished(v);
    return pic;
}

// The view in colour, three bytes a pixel.
rgb_picture draw_rgb(const curve& c, const zoom::view& v, const colouring& col, int threads)
{
    const std::size_t n = static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height);
    std::vector<std::uint8_t> rgba(4 * n);
    zoom::stats st;
    if (const std::string why = zoom::draw_view_colours(c, v, col, rgba.data(), st, view_parts_max, threads);
        !why.empty())
        throw failure{status_usage, why};
    if (!st.complete)
        refuse_unfinished(v);
    rgb_picture pic(3 * n);
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(&pic[3 * i], &rgba[4 * i], 3);
    return pic;
}

// A frame of a GIF or a video: the two-colour picture, or the coloured
// one as indices into the table of gif_table_of. Each frame has an
// indexer of its own, so that frames can be drawn at once.
picture indexed_frame(const curve& c, const zoom::view& v, const colouring& col, int threads)
{
    if (col.is_default())
        return draw(c, v, threads);
    const rgb_picture pic = draw_rgb(c, v, col, threads);
    gif_indexer indexer(gif_table_of(col));
    return indexer.indices(pic.data(), pic.size() / 3);
}

// Zoom text of frame i of n from z0 to z1, geometrically: 17 significant
// digits of 10^(log z0 + i/(n - 1) (log z1 - log z0)).
std::string zoom_between(const std::string& z0, const std::string& z1, int i, int n)
{
    // Both texts passed check_view: positive decimals of at most 1000
    // characters, whose digits alone may be beyond a double.
    const auto log10_of = [](const std::string& text) {
        zoom::decimal d;
        zoom::read_decimal(text, d);
        return zoom::magnitude10(d);
    };
    if (i == 0)
        return z0;
    if (i == n - 1)
        return z1;
    const double l0 = log10_of(z0), l1 = log10_of(z1);
    const double l = l0 + (l1 - l0) * i / (n - 1);
    const double whole = std::floor(l);
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, std::pow(10.0, l - whole), std::chars_format::fixed, 16).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, static_cast<long>(whole)).ptr;
    return std::string(text, end);
}

void write_view_svg_file(const std::string& path, const curve& c, const zoom::view& v, const colouring& col,
                         int threads)
{
    std::ofstream svg;
    open_text(svg, path);
    const std::string why = write_view_svg(
        svg, c, v,
        [](const std::string& too_many) {
            throw failure{status_usage, too_many};  // at once, not after the whole trace
        },
        col, threads);
    if (!why.empty())
        throw failure{status_usage, why};
    close_text(svg);
}

int threads_of(const job& j)
{
    if (j.threads > 0)
        return j.threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// Frame i of the dive from v's zoom to the job's zoom-to.
picture dive_frame(const job& j, const curve& c, const zoom::view& v, int i)
{
    zoom::view frame = v;
    frame.zoom = zoom_between(v.zoom, j.zoom_to, i, j.frames);
    return indexed_frame(c, frame, j.colours, 1);  // frames side by side, one a thread
}

// Stage `stage` of the view.
picture view_stage(const curve& c, const zoom::view& v, int stage, const colouring& col, int threads)
{
    zoom::view frame = v;
    frame.depth = stage;
    return indexed_frame(c, frame, col, threads);
}

// The dive from v's zoom to the job's zoom-to, its frames drawn on every
// core; or else the view's stages 1 to N, or its one frame at depth pixel.
void write_view_gif(const std::string& path, const job& j, const curve& c, const zoom::view& v)
{
    const colouring& col = j.colours;
    gif_writer gif(path, v.width, v.height, col.is_default() ? std::vector<rgb>{black, yellow} : gif_table_of(col));
    if (!j.zoom_to.empty()) {
        progress_frames_begin(j.frames);
        make_frames_in_order(
            j.frames, [&](int i) { return dive_frame(j, c, v, i); },
            [&](int, const picture& pic) {
                gif.put_frame(pic, zoom_frame_delay_cs);
                progress_frames_add(1);
            },
            threads_of(j));
    } else if (v.depth == zoom::depth_pixel) {
        gif.put_frame(indexed_frame(c, v, col, j.threads), last_stage_delay_cs);
    } else {
        for (int stage = v.depth == 0 ? 0 : 1; stage <= v.depth; ++stage)
            gif.put_frame(view_stage(c, v, stage, col, j.threads), stage_delay_of(stage, v.depth));
    }
    gif.close();
}

// The same frames as the GIF's, as a video at the job's frame rate: the
// dive's frames one each, the stages as long as the GIF holds them.
void write_view_video(const std::string& path, const job& j, file_format kind, const curve& c, const zoom::view& v)
{
    const video_settings settings = video_settings_of(j, kind, v.width, v.height);
    if (!j.zoom_to.empty())
        write_frames_video(path, settings, j.frames, [&](int i) { return dive_frame(j, c, v, i); }, threads_of(j));
    else if (v.depth == zoom::depth_pixel)
        write_construction_video(path, settings, 0, 0, [&](int) { return indexed_frame(c, v, j.colours, j.threads); });
    else
        write_construction_video(path, settings, v.depth == 0 ? 0 : 1, v.depth,
                                 [&](int stage) { return view_stage(c, v, stage, j.colours, j.threads); });
}

}  // namespace

bool is_view(const job& j)
{
    return j.sized || !j.center_x.empty() || !j.zoom.empty() || j.pixel || !j.zoom_to.empty() || j.frames != 0;
}

void run_view_job(const job& j)
{
    if (j.output.empty())
        throw failure{status_usage, "no output file: give -o FILE (.png, .gif, .svg, .mp4 or .webm)"};
    const file_format kind = choose_format(j.output, j.format);
    check_video_options(j, kind, j.width, j.height);
    if (!j.zoom_to.empty() && j.frames == 0)
        throw failure{status_usage, "--zoom-to needs --frames F: the number of frames of the video"};
    if (j.zoom_to.empty() && j.frames != 0)
        throw failure{status_usage, "--frames goes with --zoom-to"};
    if (!j.zoom_to.empty() && kind != file_format::gif && !is_video(kind))
        throw failure{status_usage, "--zoom-to makes a video: name the output .gif, .mp4 or .webm"};

    const bool deep = !j.center_x.empty() || !j.zoom.empty() || !j.zoom_to.empty();
    const int own_default = std::min(job_default_depth(j), deepest_stage(job_curve(j)));  // as the stage job's
    zoom::view v;
    v.width = j.width;
    v.height = j.height;
    v.center_x = j.center_x;
    v.center_y = j.center_y;
    v.zoom = j.zoom.empty() ? "1" : j.zoom;
    v.depth = j.pixel || !j.zoom_to.empty() || (deep && j.depth < 0) ? zoom::depth_pixel
                                                                     : (j.depth >= 0 ? j.depth : own_default);
    if (!j.zoom_to.empty() && j.depth >= 0 && !j.pixel)
        throw failure{status_usage, "a zoom video is drawn at depth pixel: leave out -d"};
    const curve c = curve_of(j, v.depth);
    check(c, v);
    if (!j.zoom_to.empty()) {
        zoom::view last = v;
        last.zoom = j.zoom_to;
        check(c, last);
    }

    output_file out(j.output, is_binary(kind));
    write_output(out, j.output, [&](const std::string& path) {
        if (kind == file_format::png && j.colours.is_default())
            write_png(path, draw(c, v, j.threads), v.width, v.height);
        else if (kind == file_format::png)
            write_png_rgb(path, draw_rgb(c, v, j.colours, j.threads), v.width, v.height);
        else if (kind == file_format::svg)
            write_view_svg_file(path, c, v, j.colours, j.threads);
        else if (kind == file_format::gif)
            write_view_gif(path, j, c, v);
        else
            write_view_video(path, j, kind, c, v);
    });
}
