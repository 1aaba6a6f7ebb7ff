// koch-render's output formats, one row each: the row names the format
// (as --format takes it and as the file's extension gives it), says what
// it holds, gives its line of the usage text and its two writers. The
// table drives the choice of format, the usage, the messages that list
// formats and the one dispatch to the writers.
//
// Errors: what chooses a format throws a usage failure (failure.h).
#pragma once

#include <string>

#include "render/frame.h"
#include "render/job.h"
#include "zoom/view.h"

enum class file_format { png, gif, svg, mp4, webm };

// A stage of a curve for a stage writer, and a view for a view writer,
// with the path to write and the format's own kind.
struct stage_output {
    const std::string& path;
    const job& j;
    const curve& c;
    int depth;
    file_format kind;
};

struct view_output {
    const std::string& path;
    const job& j;
    const curve& c;
    const zoom::view& v;
    file_format kind;
    frame_look& look;  // what a picture's last frame showed; untouched by text
};

struct format_row {
    file_format kind;
    const char* name;      // "png": the word of --format and the extension, any case
    bool binary;           // data that a terminal would garble
    bool frames;           // frames in time: a construction's stages, a dive
    bool video;            // through FFmpeg's encoders, with --fps and --quality
    bool alpha;            // can be transparent: --background none
    int size_max;          // pixels each way of its pictures
    std::string (*usage)();  // its line of the usage text
    void (*write_stage)(const stage_output&);
    void (*write_view)(const view_output&);
};

// The row of a format.
const format_row& format_of(file_format kind);

// The formats' names as a list: "png, gif, svg, mp4 or webm", each
// behind `prefix` (".png, ..."); with `has`, those rows whose `has` is
// `value` (&format_row::video: the videos).
std::string format_list(const char* prefix = "", bool format_row::*has = nullptr, bool value = true);

// The usage text's lines for -o FILE, one a format.
std::string format_usage();

// `given` is --format's value, empty when absent. Throws a failure for a
// folder, for standard output without --format, and for a format or an
// extension that names no row (in any case).
file_format choose_format(const std::string& output, const std::string& given);

// The job's format, chosen as above; throws a usage failure when the job
// has no output file.
file_format job_format(const job& j);

// Throws a usage failure for a transparent background (--background
// none) in a format that cannot carry one.
void check_alpha(const colouring& col, file_format kind);
// Refuses a view of width x height beyond the format's size_max (for
// --info, which draws in one piece, size_max), naming the format that
// takes it. A usage failure.
void check_size(file_format kind, int width, int height);
void check_info_size(int width, int height);

inline bool is_binary(file_format f) { return format_of(f).binary; }
inline bool is_video(file_format f) { return format_of(f).video; }
