#include "render/svg_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

#include "render/picture.h"
#include "render/progress.h"

namespace {

void put_number(std::string& out, double x, double y)
{
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, x).ptr;
    *end++ = ',';
    end = std::to_chars(end, text + sizeof text, y).ptr;
    out.append(text, end);
}

}  // namespace

// The stream sets errno where its write or close fails and keeps it: a
// failed stream makes no further calls.
void svg_open(std::ofstream& svg, const std::string& path)
{
    errno = 0;
    svg.open(path, std::ios::binary | std::ios::trunc);
    if (!svg)
        throw failure{status_io, errno ? std::strerror(errno) : "cannot open the file"};
}

void svg_close(std::ofstream& svg)
{
    svg.close();
    if (!svg)
        throw failure{status_io, errno ? std::strerror(errno) : "writing SVG failed"};
}

void svg_begin(std::ostream& svg, int width, int height)
{
    // The view box puts whole pixel coordinates on pixel centres, as the
    // viewer's projection does, so the line lies over the PNG's pixels.
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"-0.5 -0.5 " << width << ' ' << height << "\">\n"
        << "<rect x=\"-0.5\" y=\"-0.5\" width=\"" << width << "\" height=\"" << height
        << "\" fill=\"#000000\"/>\n"
        << "<g fill=\"none\" stroke=\"#ffff00\" stroke-width=\"1\">\n";
}

void svg_end(std::ostream& svg)
{
    svg << "</g>\n</svg>\n";
}

void svg_paths::move(double x, double y)
{
    if (count_ > 0)
        text_ += "\"/>\n";
    text_ += "<path d=\"M";
    put_number(text_, x, y);
    count_ = 1;
    last_x_ = x;
    last_y_ = y;
}

void svg_paths::line(double x, double y)
{
    if (count_ == svg_path_points)
        move(last_x_, last_y_);
    text_ += count_ == 1 ? 'L' : ' ';
    put_number(text_, x, y);
    ++count_;
    last_x_ = x;
    last_y_ = y;
    if (text_.size() > (1 << 16)) {
        svg_ << text_;
        text_.clear();
    }
}

void svg_paths::finish()
{
    if (count_ > 0)
        text_ += "\"/>\n";
    svg_ << text_;
    text_.clear();
    count_ = 0;
}

void write_stage_svg(const std::string& path, const curve& c, int depth)
{
    std::ofstream svg;
    svg_open(svg, path);
    svg_begin(svg, picture_width, picture_height);
    // Pixel coordinates of the viewer's mapping, without its rounding.
    const auto px = [&c](double x) { return c.ox + x * c.scale; };
    const auto py = [&c](double y) { return c.oy - y * c.scale; };
    svg_paths paths(svg);
    paths.move(px(c.points.front().x), py(c.points.front().y));
    walk_checked(c, depth, [&](double x, double y) { paths.line(px(x), py(y)); }, progress_add);
    paths.finish();
    svg_end(svg);
    svg_close(svg);
}
