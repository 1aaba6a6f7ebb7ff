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
        << "<polyline fill=\"none\" stroke=\"#ffff00\" stroke-width=\"1\" points=\"";
    nn = depth;
    start_walk();
    std::string points;
    put_point(points, xa[0], ya[0]);
    walk_checked([&](double x, double y) {
        points += ' ';
        put_point(points, x, y);
        if (points.size() > (1 << 16)) {
            svg << points;
            points.clear();
        }
    });
    svg << points << "\"/>\n</svg>\n";
    svg.close();
    if (!svg)
        throw failure{status_io, "writing SVG failed"};
}
