// koch-render's videos: the checks of --fps, --quality and the size,
// the construction of stages 1 to N at the GIF's timing, and any run of
// frames drawn on every core while the encoder works.
//
// Errors: throws a failure (failure.h).
#pragma once

#include <functional>
#include <string>

#include "render/format.h"
#include "render/job.h"
#include "render/video_file.h"

// Refuses --fps and --quality for a picture or a GIF, and a video of an
// odd width or height (naming the nearest even size). Usage failures.
void check_video_options(const job& j, file_format kind, int width, int height);

// The encoder's settings for the job's video of width x height.
video_settings video_settings_of(const job& j, file_format kind, int width, int height);

// Stages `first` .. `last` as a video at `path`, each stage held as long
// as the construction GIF holds it; draw(stage) makes its picture, on
// `workers` threads (0: every core).
void write_construction_video(const std::string& path, const video_settings& settings, int first, int last,
                              const std::function<picture(int)>& draw, int workers = 0);

// `count` frames at `path`, frame i made by make(i) on `workers` threads
// (0: every core).
void write_frames_video(const std::string& path, const video_settings& settings, int count,
                        const std::function<picture(int)>& make, int workers = 0);
