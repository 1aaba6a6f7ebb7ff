#include "render/svg_file.h"

#include <charconv>
#include <fstream>

#include "render/picture.h"

namespace {

// Appends "x,y" with the pixel coordinates of curve point (x, y): the
// viewer's mapping without its rounding.
void put_point(std::string& out, double x, double y)
{
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, static_cast<double>(ixc) + x * scale).ptr;
    *end++ = ',';
    end = std::to_chars(end, text + sizeof text, static_cast<double>(iyc) - y * scale).ptr;
    out.append(text, end);
}

// The polyline as path elements of at most svg_path_points points:
// "M first L next next ...", absolute coordinates, so that every number
// is the exact double of the mapping.
class path_writer {
public:
    path_writer(std::ofstream& svg, double x, double y) : svg_(svg) { start_path(x, y); }

    void point(double x, double y)
    {
        if (count_ == svg_path_points) {
            text_ += "\"/>\n";
            start_path(last_x_, last_y_);
        }
        text_ += count_ == 1 ? 'L' : ' ';
        put_point(text_, x, y);
        ++count_;
        last_x_ = x;
        last_y_ = y;
        if (text_.size() > (1 << 16)) {
            svg_ << text_;
            text_.clear();
        }
    }

    void finish() { svg_ << text_ << "\"/>\n"; }

private:
    void start_path(double x, double y)
    {
        text_ += "<path d=\"M";
        put_point(text_, x, y);
        count_ = 1;
        last_x_ = x;
        last_y_ = y;
    }

    std::ofstream& svg_;
    std::string text_;        // written out in pieces of about 64 KB
    int count_ = 0;           // points in the path being written
    double last_x_, last_y_;  // its last point, curve units
};

}  // namespace

void write_stage_svg(const std::string& path, int depth)
{
    std::ofstream svg(path, std::ios::binary | std::ios::trunc);
    // The view box puts whole pixel coordinates on pixel centres, as the
    // viewer's projection does, so the line lies over the PNG's pixels.
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture_width << "\" height=\""
        << picture_height << "\" viewBox=\"-0.5 -0.5 " << picture_width << ' ' << picture_height
        << "\">\n"
        << "<rect x=\"-0.5\" y=\"-0.5\" width=\"" << picture_width << "\" height=\"" << picture_height
        << "\" fill=\"#000000\"/>\n"
        << "<g fill=\"none\" stroke=\"#ffff00\" stroke-width=\"1\">\n";
    nn = depth;
    start_walk();
    path_writer paths(svg, xa[0], ya[0]);
    walk_checked([&](double x, double y) { paths.point(x, y); });
    paths.finish();
    svg << "</g>\n</svg>\n";
    svg.close();
    if (!svg)
        throw failure{status_io, "writing SVG failed"};
}
