// Reading koch-render's videos back: what ffprobe says of them, and
// their frames decoded by FFmpeg's libraries.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/frame.h"

// ffprobe's entries for the first video stream, counting its frames:
// codec_name, width, height, pix_fmt, r_frame_rate, nb_read_frames, and
// the container's duration. A test failure if ffprobe cannot read it.
std::map<std::string, std::string> probe_video(const std::string& path);

// The frames in order, thresholded halfway between the luma of black
// (16) and of yellow (210): 1 where the curve is, 0 elsewhere; and their
// luma as decoded.
struct video_frames {
    int width = 0, height = 0;
    std::vector<picture> frames;
    std::vector<std::vector<unsigned char>> luma;
};
video_frames read_video(const std::string& path);

// The lit pixels of `a` that have no lit pixel of `b` within one pixel
// (in x and y), as "x y" for at most a few of them, and their count.
struct stray_pixels {
    long count = 0;
    std::string some;
};
stray_pixels strays(const picture& a, const picture& b, int width, int height);
