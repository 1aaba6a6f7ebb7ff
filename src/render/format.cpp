#include "render/format.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "curve/limits.h"
#include "render/failure.h"
#include "render/output.h"
#include "render/writers.h"

namespace {

std::string count_of(double n)
{
    return std::to_string(static_cast<long long>(n));
}

const format_row formats[] = {
    {file_format::png, "png", true, false, false, true, poster_size_max,
     [] { return std::string("FILE.png: the stage, 800 x 600, yellow on black"); }, stage_to_png,
     view_to_png},
    {file_format::gif, "gif", true, true, false, true, size_max,
     [] { return std::string("FILE.gif: stages 1 to N, looping, as the viewer shows them"); }, stage_to_gif,
     view_to_gif},
    {file_format::svg, "svg", false, false, false, true, size_max,
     [] { return "FILE.svg: the stage as paths (at most " + count_of(svg_segments_max) + " segments)"; },
     stage_to_svg, view_to_svg},
    {file_format::mp4, "mp4", true, true, true, false, size_max,
     [] { return std::string("FILE.mp4: the GIF's frames as an H.264 video"); }, stage_to_video,
     view_to_video},
    {file_format::webm, "webm", true, true, true, true, size_max,
     [] { return std::string("FILE.webm: the GIF's frames as a VP9 video"); }, stage_to_video,
     view_to_video},
};

const format_row* row_named(const std::string& name)
{
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const format_row& row : formats)
        if (lower == row.name)
            return &row;
    return nullptr;
}

std::string extension_of(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return path.substr(dot + 1);
}

}  // namespace

const format_row& format_of(file_format kind)
{
    for (const format_row& row : formats)
        if (row.kind == kind)
            return row;
    return formats[0];  // every kind has its row
}

std::string format_list(const char* prefix, bool format_row::*has, bool value)
{
    std::string list, last;
    for (const format_row& row : formats) {
        if (has && row.*has != value)
            continue;
        if (!last.empty())
            list += (list.empty() ? "" : ", ") + last;
        last = prefix + std::string(row.name);
    }
    return list.empty() ? last : list + " or " + last;
}

std::string format_usage()
{
    std::string lines;
    for (const format_row& row : formats)
        lines += std::string(lines.empty() ? "  -o, --output FILE    " : ";\n                       ") + row.usage();
    return lines + ";\n                       -: standard output, with --format\n";
}

file_format choose_format(const std::string& output, const std::string& given)
{
    refuse_folder(output);
    if (!given.empty()) {
        if (const format_row* row = row_named(given))
            return row->kind;
        throw failure{status_usage, "--format: '" + given + "' is not " + format_list()};
    }
    if (names_stdout(output))
        throw failure{status_usage, "standard output (-o -) needs --format " + format_list()};
    if (const format_row* row = row_named(extension_of(output)))
        return row->kind;
    throw failure{status_usage, "cannot tell the format of '" + output + "': name it " + format_list(".") +
                                    ", or give --format"};
}

file_format job_format(const job& j)
{
    if (j.output.empty())
        throw failure{status_usage, "no output file: give -o FILE (" + format_list(".") + ")"};
    return choose_format(j.output, j.format);
}

void check_alpha(const colouring& col, file_format kind)
{
    if (col.transparent && !format_of(kind).alpha)
        throw failure{status_usage, std::string("--background ") + background_none + ": no transparency in " +
                                        format_of(kind).name + "; name the output " +
                                        format_list(".", &format_row::alpha)};
}

namespace {

// Refuses width x height beyond `most` for `what`, naming the format
// that takes more.
void check_size_within(int width, int height, int most, const std::string& what)
{
    if (width <= most && height <= most)
        return;
    const format_row& largest = *std::max_element(std::begin(formats), std::end(formats),
                                                  [](const format_row& a, const format_row& b) {
                                                      return a.size_max < b.size_max;
                                                  });
    throw failure{status_usage, "size: " + std::to_string(width) + "x" + std::to_string(height) + " is beyond " +
                                    std::to_string(most) + " each way, the limit of " + what + "; only ." +
                                    largest.name + " takes more, up to " + std::to_string(largest.size_max)};
}

}  // namespace

void check_size(file_format kind, int width, int height)
{
    const format_row& row = format_of(kind);
    std::string files(".");  // built up: GCC 12 sees a false overlap in "." + name
    files += row.name;
    files += " files";
    check_size_within(width, height, row.size_max, files);
}

void check_info_size(int width, int height)
{
    check_size_within(width, height, size_max, "--info");
}
