#include "render/view_job.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>

#include "render/format.h"
#include "render/gif_file.h"
#include "zoom/in_order.h"
#include "render/output.h"
#include "render/picture.h"
#include "render/png_file.h"
#include "render/svg_file.h"
#include "zoom/decimal.h"
#include "zoom/view.h"

namespace {

constexpr int zoom_frame_delay_cs = 4;

// The job's curve with its placement at zoom 1; an own generator not
// placed by hand is fitted by stage `depth`.
curve curve_of(const job& j, int depth)
{
    curve c = job_curve(j);
    if (!j.placed && !j.generator.empty())
        if (const std::string why = fit_curve(c, depth); !why.empty())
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

void write_view_svg_file(const std::string& path, const curve& c, const zoom::view& v, int threads)
{
    std::ofstream svg;
    open_text(svg, path);
    const std::string why = write_view_svg(svg, c, v, [](const std::string& too_many) {
        throw failure{status_usage, too_many};  // at once, not after the whole trace
    }, threads);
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

// The zoom video from v's zoom to the job's zoom-to, its frames drawn
// side by side, one a thread, and written in order; or else the view's
// stages 1 to N, or its one frame at depth pixel.
void write_view_gif(const std::string& path, const job& j, const curve& c, const zoom::view& v)
{
    gif_writer gif(path, v.width, v.height);
    if (!j.zoom_to.empty()) {
        const double unit = 17.0 * progress_every;  // a frame counts as a long job
        progress_begin(unit * j.frames);
        const auto draw_frame = [&](int i) {
            zoom::view frame = v;
            frame.zoom = zoom_between(v.zoom, j.zoom_to, i, j.frames);
            return draw(c, frame, 1);
        };
        in_order<picture>(j.frames, threads_of(j), draw_frame, [&](int, const picture& pic) {
            gif.put_frame(pic, zoom_frame_delay_cs);
            progress_add(static_cast<long>(unit));
        });
    } else if (v.depth == zoom::depth_pixel) {
        gif.put_frame(draw(c, v, j.threads), last_stage_delay_cs);
    } else {
        for (int stage = v.depth == 0 ? 0 : 1; stage <= v.depth; ++stage) {
            zoom::view frame = v;
            frame.depth = stage;
            gif.put_frame(draw(c, frame, j.threads), stage_delay_of(stage, v.depth));
        }
    }
    gif.close();
}

}  // namespace

bool is_view(const job& j)
{
    return j.sized || !j.center_x.empty() || !j.zoom.empty() || j.pixel || !j.zoom_to.empty() || j.frames != 0;
}

void run_view_job(const job& j)
{
    if (j.output.empty())
        throw failure{status_usage, "no output file: give -o FILE (.png, .gif or .svg)"};
    const file_format kind = choose_format(j.output, j.format);
    if (!j.zoom_to.empty() && j.frames == 0)
        throw failure{status_usage, "--zoom-to needs --frames F: the number of frames of the video"};
    if (j.zoom_to.empty() && j.frames != 0)
        throw failure{status_usage, "--frames goes with --zoom-to"};
    if (!j.zoom_to.empty() && kind != file_format::gif)
        throw failure{status_usage, "--zoom-to makes an animated GIF: name the output .gif"};

    const bool deep = !j.center_x.empty() || !j.zoom.empty() || !j.zoom_to.empty();
    const int own_default = job_default_depth(j);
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
    const curve c = curve_of(j, v.depth == zoom::depth_pixel ? own_default : v.depth);
    check(c, v);
    if (!j.zoom_to.empty()) {
        zoom::view last = v;
        last.zoom = j.zoom_to;
        check(c, last);
    }

    output_file out(j.output, is_binary(kind));
    write_output(out, j.output, [&](const std::string& path) {
        if (kind == file_format::png)
            write_png(path, draw(c, v, j.threads), v.width, v.height);
        else if (kind == file_format::svg)
            write_view_svg_file(path, c, v, j.threads);
        else
            write_view_gif(path, j, c, v);
    });
}
