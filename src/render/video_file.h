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
// constant rate factor: the default onto the encoder's own default CRF
// below, 100 onto CRF 1 and 1 onto its largest.
constexpr int quality_min = 1;
constexpr int quality_max = 100;
constexpr int quality_default = 67;

// The encoders' constant rate factors: the largest, x264's for H.264 and
// libvpx's for VP9, and the defaults. A dive's frames are all new and
// full of lines one pixel wide; at these CRFs no pixel of a dive at 1280
// x 720 decodes on the wrong side of the midpoint between black and
// yellow, and lines stay sharp (31-33 dB against the drawing), in files
// 2.9 to 3.2 times the GIF's (at CRF 18 and 22 they were 5.3 and 7).
constexpr int crf_max_h264 = 51;
constexpr int crf_max_vp9 = 63;
constexpr int crf_default_h264 = 26;
constexpr int crf_default_vp9 = 44;

// a / b rounded to the nearest, for a >= 0 and b > 0.
constexpr int rounded_ratio(int a, int b)
{
    return (2 * a + b) / (2 * b);
}

// The CRF of `quality` for an encoder whose CRF goes from 0 (lossless,
// which browsers do not all play) to `crf_max`: linear from 1 at 100 to
// `crf_default` at quality_default, and from there to crf_max at 1,
// rounded to the nearest.
constexpr int crf_of(int quality, int crf_default, int crf_max)
{
    if (quality >= quality_default)
        return 1 + rounded_ratio((crf_default - 1) * (quality_max - quality), quality_max - quality_default);
    return crf_default +
           rounded_ratio((crf_max - crf_default) * (quality_default - quality), quality_default - quality_min);
}
static_assert(crf_of(quality_default, crf_default_h264, crf_max_h264) == crf_default_h264);
static_assert(crf_of(quality_max, crf_default_h264, crf_max_h264) == 1 &&
              crf_of(quality_min, crf_default_h264, crf_max_h264) == crf_max_h264);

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
