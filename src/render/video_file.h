// Videos through FFmpeg's libraries: MP4 with H.264 (libx264) and WebM
// with VP9 (libvpx-vp9), yuv420p at a constant frame rate, as browsers
// play them; a WebM on a transparent background in yuva420p, VP9's
// alpha, which libvpx encodes as a second stream beside the colour.
//
// Errors: throws a failure (failure.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "curve/palette.h"
#include "render/frame.h"

// Frames a second: 1 .. 120, 30 unless --fps says otherwise.
constexpr int fps_min = 1;
constexpr int fps_max = 120;
constexpr int fps_default = 30;

// --quality: 1 (smallest file) .. 100 (best), mapped onto the encoder's
// constant rate factor, from its largest down to 1; 67 gives CRF 18 for
// H.264 and 22 for VP9, which keep one-pixel lines sharp.
constexpr int quality_min = 1;
constexpr int quality_max = 100;
constexpr int quality_default = 67;

// The largest constant rate factors: x264's for H.264, libvpx's for VP9.
constexpr int crf_max_h264 = 51;
constexpr int crf_max_vp9 = 63;

// The CRF of `quality` for an encoder whose CRF goes from 0 (lossless,
// which browsers do not all play) to `crf_max`: 100 gives 1, 1 gives
// crf_max, rounded to the nearest.
constexpr int crf_of(int quality, int crf_max)
{
    return 1 + ((crf_max - 1) * (quality_max - quality) * 2 + (quality_max - quality_min)) /
                   (2 * (quality_max - quality_min));
}
static_assert(crf_of(quality_default, crf_max_h264) == 18 && crf_of(quality_default, crf_max_vp9) == 22);
static_assert(crf_of(quality_max, crf_max_h264) == 1 && crf_of(quality_min, crf_max_h264) == crf_max_h264);

// The frames of a construction's stage at `fps`: the stage shows from
// `start_cs` for `delay_cs` hundredths of a second, and each frame is
// the stage on screen at its start, so that the stages' frames add up
// to the whole length, rounded to the nearest frame.
constexpr int frames_between(int start_cs, int delay_cs, int fps)
{
    const auto frame_at = [fps](int cs) { return (cs * fps + 50) / 100; };
    return frame_at(start_cs + delay_cs) - frame_at(start_cs);
}

enum class video_codec { h264, vp9 };

struct video_settings {
    video_codec codec = video_codec::h264;
    int width = 0, height = 0;  // even
    int fps = fps_default;
    int quality = quality_default;
    std::vector<rgb> table = colour_table({});  // the colour of each byte of a picture
    bool transparent = false;                  // byte 0 transparent: yuva420p (VP9 only)
    int threads = 0;                           // the encoder's; 0: one a core
};

// A video being written to `path`: pictures of width x height whose
// bytes index the settings' table (0 the background), each shown for a
// number of frames.
class video_writer {
public:
    // Throws an I/O failure when the file cannot be made, and a failure
    // of status 1 naming the encoder when this FFmpeg lacks it.
    video_writer(const std::string& path, const video_settings& settings);
    ~video_writer();
    video_writer(const video_writer&) = delete;
    video_writer& operator=(const video_writer&) = delete;

    // Encodes `pic` as the next `frames` frames.
    void put(const picture& pic, int frames = 1);

    // Flushes the encoder and finishes the file; throws an I/O failure.
    void close();

private:
    struct state;
    std::unique_ptr<state> s_;
};
