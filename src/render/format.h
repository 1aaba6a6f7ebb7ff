// Which format a job writes: the one --format names, or else the output
// file's extension.
#pragma once

#include <string>

enum class file_format { png, gif, svg, mp4, webm };

// `given` is --format's value, empty when absent. Throws a failure for a
// folder, for standard output without --format, and for a format or an
// extension other than png, gif, svg, mp4 and webm (in any case).
file_format choose_format(const std::string& output, const std::string& given);

// PNG, GIF and the videos; an SVG is text.
inline bool is_binary(file_format f)
{
    return f != file_format::svg;
}

// MP4 (H.264) and WebM (VP9), written through FFmpeg's libraries.
inline bool is_video(file_format f)
{
    return f == file_format::mp4 || f == file_format::webm;
}
