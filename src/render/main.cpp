// koch-render: writes a Koch curve to a PNG, an animated GIF, an SVG or
// a video (MP4, WebM).
// Options: -p/--preset K, -g/--generator "x,y ...", --curve NAME|list,
// --flags LETTERS, --initiator "x,y ...", --info, -d/--depth N|pixel,
// --origin X,Y with --scale S, the view's --size, --center, --zoom and
// --zoom-to with --frames, a video's --fps and --quality, --threads N,
// -o/--output FILE, --format F, -h/--help, --version.
#include <getopt.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "curve/limits.h"
#include "curve/named.h"
#include "curve/presets.h"
#include "render/failure.h"
#include "render/format.h"
#include "render/job.h"
#include "render/frame.h"
#include "render/progress.h"
#include "render/video_file.h"
#include "render/view_job.h"

namespace {

// The help text, with the limits filled in.
std::string usage()
{
    const auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    return "usage: koch-render [-p K | -g \"x,y x,y ...\"] [-d N] [--origin X,Y --scale S] -o FILE\n"
           "                   [--format F] [--fps N] [--quality Q]\n"
           "       koch-render ... [--curve NAME] [--flags LETTERS] [--initiator \"x,y ...\"] [--info]\n"
           "       koch-render ... [--color C] [--background C] [--palette P]\n"
           "       koch-render ... [--size WxH] [--center X,Y] [--zoom Z] [-d N|pixel]\n"
           "                   [--zoom-to Z2 --frames F] [--threads N] -o FILE\n"
           "Writes a generalised Koch curve to FILE, as the koch viewer draws it.\n"
           "  -p, --preset K       built-in curve K, 1.." + n(std::size(presets)) + " (default 1), with its placement\n"
           "  -g, --generator PTS  own generator of " + n(points_min) + " to " + n(points_max) +
           " points \"x,y x,y ...\", curve units,\n"
           "                       y up; placed to fit the picture unless --origin/--scale\n"
           "      --curve NAME     a named curve (dragon, gosper, hilbert, ...); --curve list\n"
           "                       prints them\n"
           "      --flags LETTERS  per generator segment, its copy: p plain, r reversed,\n"
           "                       m mirrored, b both (the dragon: -g \"0,0 0.5,0.5 1,0\" --flags pr)\n"
           "      --initiator PTS  the figure at stage 0 \"x,y x,y ...\"; each segment becomes a copy\n"
           "      --info           print the curve's segments, flags, dimension and stage; no file\n"
           "      --color C        the line's colour: #rrggbb, #rgb or a name (default yellow)\n"
           "      --background C   the background's colour (default black)\n"
           "      --palette P      colour by position along the curve, not with --color:\n"
           "                       rainbow, viridis, magma or \"#rrggbb,#rrggbb,...\"\n"
           "  -d, --depth N        stage 0.." + n(depth_max) + " (default: the preset's deepest stage; for -g the\n"
           "                       deepest with at most " + n(leaves_default) + " leaf segments; for an SVG at\n"
           "                       most " + n(svg_segments_max) + " segments)\n"
           "      --origin X,Y     pixel of curve point 0,0 (whole numbers), and\n"
           "      --scale S        pixels per curve unit (> 0); the two go together\n"
           + format_usage() +
           "      --format F       " + format_list() + ", whatever FILE's name\n"
           "      --fps N          a video's frames a second, " + n(fps_min) + ".." + n(fps_max) + " (default " +
           n(fps_default) + ")\n"
           "      --quality Q      a video's quality, " + n(quality_min) + ".." + n(quality_max) + " (default " +
           n(quality_default) + ": CRF " + n(crf_of(quality_default, crf_max_h264)) + " for MP4,\n"
           "                       " + n(crf_of(quality_default, crf_max_vp9)) +
           " for WebM); a video's width and height\n"
           "                       must be even\n"
           "A view shows any window of the plane at any magnification:\n"
           "      --size WxH       picture size, 1.." + n(size_max) + " each (default 800x600)\n"
           "      --center X,Y     curve point at the picture's middle, every digit counting\n"
           "                       (default: the middle of the curve's own picture)\n"
           "      --zoom Z         magnification, " + zoom_min_text + " to " + zoom_max_text +
           " (\"1e100\" allowed); 1 shows the\n"
           "                       curve as the PNG does. With --zoom or --center the depth\n"
           "                       defaults to pixel\n"
           "  -d pixel             expand every part of the curve down to one pixel\n"
           "      --zoom-to Z2 --frames F\n"
           "                       FILE.gif: F frames (" + n(frames_min) + ".." + n(frames_max) +
           ") zooming from Z to Z2 around\n"
           "                       the centre, 4 cs each, looping; FILE.mp4, FILE.webm: the\n"
           "                       same frames at --fps\n"
           "      --threads N      draw a view on N threads, 1.." + n(threads_max) + " (default: every core);\n"
           "                       the pixels are the same for every N\n"
           "  -h, --help           print this text\n"
           "      --version        print the version\n";
}

enum {
    opt_origin = 256,
    opt_scale,
    opt_format,
    opt_version,
    opt_size,
    opt_center,
    opt_zoom,
    opt_zoom_to,
    opt_frames,
    opt_curve,
    opt_flags,
    opt_initiator,
    opt_info,
    opt_color,
    opt_background,
    opt_palette,
    opt_fps,
    opt_quality,
    opt_threads,
};

const option long_options[] = {
    {"preset", required_argument, nullptr, 'p'},
    {"generator", required_argument, nullptr, 'g'},
    {"depth", required_argument, nullptr, 'd'},
    {"origin", required_argument, nullptr, opt_origin},
    {"scale", required_argument, nullptr, opt_scale},
    {"output", required_argument, nullptr, 'o'},
    {"size", required_argument, nullptr, opt_size},
    {"center", required_argument, nullptr, opt_center},
    {"zoom", required_argument, nullptr, opt_zoom},
    {"zoom-to", required_argument, nullptr, opt_zoom_to},
    {"frames", required_argument, nullptr, opt_frames},
    {"fps", required_argument, nullptr, opt_fps},
    {"quality", required_argument, nullptr, opt_quality},
    {"threads", required_argument, nullptr, opt_threads},
    {"help", no_argument, nullptr, 'h'},
    {"format", required_argument, nullptr, opt_format},
    {"version", no_argument, nullptr, opt_version},
    {"curve", required_argument, nullptr, opt_curve},
    {"flags", required_argument, nullptr, opt_flags},
    {"initiator", required_argument, nullptr, opt_initiator},
    {"info", no_argument, nullptr, opt_info},
    {"color", required_argument, nullptr, opt_color},
    {"background", required_argument, nullptr, opt_background},
    {"palette", required_argument, nullptr, opt_palette},
    {nullptr, 0, nullptr, 0},
};

// The option getopt_long just stumbled on, as the user wrote it. An
// unknown letter in a group such as -xp is named on its own.
std::string offending(char** argv, bool unknown)
{
    if (unknown && optopt > 0)
        return std::string("-") + static_cast<char>(optopt);
    return argv[optind - 1];
}

// One line per named curve: its name, segments, dimension and what it is.
void print_curve_list()
{
    for (const named_curve& n : named_curves()) {
        const double d = similarity_dimension(n.c);
        std::printf("%-11s %2zu segments  dimension %.4f  %s\n", n.name.c_str(), n.c.points.size() - 1, d,
                    n.about.c_str());
    }
}

// Reads the command line into a job; returns false after --help or --version.
bool parse(int argc, char** argv, job& j)
{
    bool preset_given = false, origin_given = false, scale_given = false, colour_given = false,
         palette_given = false;
    opterr = 0;  // every message is ours, in one format
    int c;
    while ((c = getopt_long(argc, argv, ":p:g:d:o:h", long_options, nullptr)) != -1) {
        switch (c) {
        case 'p':
            j.preset = parse_whole(optarg, 1, static_cast<int>(std::size(presets)), "preset");
            preset_given = true;
            break;
        case 'g':
            j.generator = parse_generator(optarg);
            break;
        case opt_curve:
            if (std::string(optarg) == "list") {
                print_curve_list();
                return false;
            }
            if (!find_named_curve(optarg))
                throw failure{status_usage, "curve: '" + std::string(optarg).substr(0, 40) +
                                                "' is not a named curve (see koch-render --curve list)"};
            j.curve_name = optarg;
            break;
        case opt_flags:
            j.flags = parse_flags(optarg);
            break;
        case opt_initiator:
            j.initiator = parse_initiator(optarg);
            break;
        case opt_info:
            j.info = true;
            break;
        case opt_color: {
            rgb line;
            if (std::string why = read_colour(optarg, line); !why.empty())
                throw failure{status_usage, "--color: " + why};
            j.colours.stops = {line};
            colour_given = true;
            break;
        }
        case opt_background:
            if (std::string why = read_colour(optarg, j.colours.background); !why.empty())
                throw failure{status_usage, "--background: " + why};
            break;
        case opt_palette:
            if (std::string why = read_palette(optarg, j.colours.stops); !why.empty())
                throw failure{status_usage, "--palette: " + why};
            palette_given = true;
            break;
        case 'd':
            j.pixel = std::string(optarg) == "pixel";
            if (!j.pixel)
                j.depth = parse_whole(optarg, 0, depth_max, "depth");
            break;
        case opt_size: {
            const auto [w, h] = parse_size(optarg);
            j.width = w;
            j.height = h;
            j.sized = true;
            break;
        }
        case opt_center: {
            const std::string text = optarg;
            const std::size_t comma = text.find(',');
            if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
                throw failure{status_usage, "center: '" + text.substr(0, 40) + (text.size() > 40 ? "...'" : "'") +
                                                " is not X,Y"};
            j.center_x = text.substr(0, comma);
            j.center_y = text.substr(comma + 1);
            if (j.center_x.empty() || j.center_y.empty())
                throw failure{status_usage, "center: '" + text.substr(0, 40) + "' is not X,Y"};
            break;
        }
        case opt_zoom:
            j.zoom = optarg;
            if (j.zoom.empty())
                throw failure{status_usage, "zoom: '' is not a decimal number"};
            break;
        case opt_zoom_to:
            j.zoom_to = optarg;
            if (j.zoom_to.empty())
                throw failure{status_usage, "zoom-to: '' is not a decimal number"};
            break;
        case opt_frames:
            j.frames = parse_whole(optarg, frames_min, frames_max, "frames");
            break;
        case opt_fps:
            j.fps = parse_whole(optarg, fps_min, fps_max, "fps");
            break;
        case opt_quality:
            j.quality = parse_whole(optarg, quality_min, quality_max, "quality");
            break;
        case opt_threads:
            j.threads = parse_whole(optarg, 1, threads_max, "threads");
            break;
        case opt_origin: {
            const auto [x, y] = parse_pixel(optarg, "--origin");
            j.origin_x = x;
            j.origin_y = y;
            origin_given = true;
            break;
        }
        case opt_scale:
            j.scale = parse_decimal(optarg, "--scale");
            if (j.scale <= 0)
                throw failure{status_usage, "--scale: '" + std::string(optarg) + "' is not above 0"};
            scale_given = true;
            break;
        case 'o':
            j.output = optarg;
            break;
        case opt_format:
            j.format = optarg;
            break;
        case 'h':
            std::fputs(usage().c_str(), stdout);
            return false;
        case opt_version:
            std::puts("koch-render " KOCH_VERSION);
            return false;
        case ':':
            throw failure{status_usage, "option " + offending(argv, false) + " needs a value"};
        default:
            throw failure{status_usage, "unknown option " + offending(argv, true) + " (see koch-render --help)"};
        }
    }
    if (optind < argc)
        throw failure{status_usage, "unexpected argument '" + std::string(argv[optind]) + "'"};
    if (preset_given && !j.generator.empty())
        throw failure{status_usage, "-p and -g exclude each other: choose a preset or a generator"};
    if (!j.curve_name.empty() && (preset_given || !j.generator.empty()))
        throw failure{status_usage, std::string("--curve and ") + (preset_given ? "-p" : "-g") +
                                        " exclude each other: choose a named curve, a preset or a generator"};
    if (colour_given && palette_given)
        throw failure{status_usage, "--color and --palette exclude each other: a palette colours the line itself"};
    if (origin_given != scale_given)
        throw failure{status_usage, "--origin and --scale go together: give both or neither"};
    j.placed = origin_given;
    return true;
}

// A message as one printable line: the arguments it quotes may hold
// newlines or other control characters, which are shown escaped.
std::string printable(const std::string& message)
{
    std::string line;
    for (const char c : message) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else if (u < 0x20 || u == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            line += hex;
        } else
            line += c;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        job j;
        if (parse(argc, argv, j)) {
            if (j.info)
                print_info(j);
            else if (is_view(j))
                run_view_job(j);
            else
                run_job(j);
        }
        return 0;
    } catch (const failure& f) {
        progress_end();
        std::fprintf(stderr, "koch-render: %s\n", printable(f.message).c_str());
        return f.status;
    }
}
