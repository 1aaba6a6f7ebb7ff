#include "render/format.h"

#include <cctype>
#include <optional>

#include "render/failure.h"
#include "render/output.h"

namespace {

std::optional<file_format> format_named(const std::string& name)
{
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "png")
        return file_format::png;
    if (lower == "gif")
        return file_format::gif;
    if (lower == "svg")
        return file_format::svg;
    if (lower == "mp4")
        return file_format::mp4;
    if (lower == "webm")
        return file_format::webm;
    return std::nullopt;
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

file_format choose_format(const std::string& output, const std::string& given)
{
    refuse_folder(output);
    if (!given.empty()) {
        if (const auto f = format_named(given))
            return *f;
        throw failure{status_usage, "--format: '" + given + "' is not png, gif, svg, mp4 or webm"};
    }
    if (names_stdout(output))
        throw failure{status_usage, "standard output (-o -) needs --format png, gif, svg, mp4 or webm"};
    if (const auto f = format_named(extension_of(output)))
        return *f;
    throw failure{status_usage, "cannot tell the format of '" + output +
                                    "': name it .png, .gif, .svg, .mp4 or .webm, or give --format"};
}
