#include "render/video_job.h"

#include <vector>

#include "render/frame_pipeline.h"
#include "render/gif_file.h"
#include "render/progress.h"

namespace {

// The nearest even length: down, but never to 0.
int nearest_even(int n)
{
    return n % 2 == 0 ? n : (n == 1 ? 2 : n - 1);
}

}  // namespace

void check_video_options(const job& j, file_format kind, int width, int height)
{
    if (j.line.smooth && (kind == file_format::gif || is_video(kind)))
        throw failure{status_usage, "--antialias: a GIF's or a video's frames hold indexed colours; smooth lines "
                                    "need a PNG (an SVG's viewer draws them smooth)"};
    if (!is_video(kind)) {
        if (j.fps != 0)
            throw failure{status_usage,
                          "--fps goes with a video: name the output " + format_list(".", &format_row::video)};
        if (j.quality != 0)
            throw failure{status_usage,
                          "--quality goes with a video: name the output " + format_list(".", &format_row::video)};
        return;
    }
    if (width % 2 != 0 || height % 2 != 0)
        throw failure{status_usage, "a video's width and height must be even (yuv420p): " + std::to_string(width) +
                                        "x" + std::to_string(height) + " is not; the nearest even size is " +
                                        std::to_string(nearest_even(width)) + "x" +
                                        std::to_string(nearest_even(height))};
}

video_settings video_settings_of(const job& j, file_format kind, int width, int height)
{
    video_settings s;
    s.codec = kind == file_format::webm ? video_codec::vp9 : video_codec::h264;
    s.width = width;
    s.height = height;
    s.fps = j.fps != 0 ? j.fps : fps_default;
    s.quality = j.quality != 0 ? j.quality : quality_default;
    s.threads = j.threads;
    s.table = colour_table(j.colours);  // the GIF's frames, in the GIF's colours
    s.transparent = j.colours.transparent;
    return s;
}

void write_construction_video(const std::string& path, const video_settings& settings, int first, int last,
                              const std::function<picture(int)>& draw, int workers)
{
    // Each stage's frames, from where the stages before it end.
    std::vector<int> frames;
    int total = 0;
    for (int stage = first, start_cs = 0; stage <= last; ++stage) {
        const int delay = stage_delay_of(stage, last);
        frames.push_back(frames_between(start_cs, delay, settings.fps));
        total += frames.back();
        start_cs += delay;
    }
    video_writer video(path, settings);
    progress_frames_begin(total);
    make_frames_in_order(
        last - first + 1, [&](int i) { return draw(first + i); },
        [&](int i, const picture& pic) {
            video.put(pic, frames[i]);
            progress_frames_add(frames[i]);
        },
        workers);
    video.close();
}

void write_frames_video(const std::string& path, const video_settings& settings, int count,
                        const std::function<picture(int)>& make, int workers)
{
    video_writer video(path, settings);
    progress_frames_begin(count);
    make_frames_in_order(
        count, make,
        [&](int, const picture& pic) {
            video.put(pic);
            progress_frames_add(1);
        },
        workers);
    video.close();
}
