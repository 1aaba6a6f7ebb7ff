#include "render/svg_file.h"

#include <charconv>
#include <cmath>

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

std::string view_unfinished(const zoom::view& v)
{
    return (v.depth == zoom::depth_pixel ? std::string("this view") : "stage " + std::to_string(v.depth) + " of this view") +
           " takes more than " + std::to_string(view_parts_max) + " parts; choose a smaller depth or size";
}

std::string write_view_svg(std::ostream& svg, const curve& c, const zoom::view& v,
                           const std::function<void(const std::string& why)>& refuse)
{
    const std::string too_many = "an SVG takes at most " + std::to_string(static_cast<long>(svg_segments_max)) +
                                 " segments; this view has more: choose a smaller depth or size, or a PNG";
    svg_begin(svg, v.width, v.height);
    svg_paths paths(svg);
    double last_x = NAN, last_y = NAN;
    long segments = 0;
    const zoom::segment_sink sink = [&](double x0, double y0, double x1, double y1) {
        if (++segments > static_cast<long>(svg_segments_max)) {
            if (segments == static_cast<long>(svg_segments_max) + 1 && refuse)
                refuse(too_many);
            return;
        }
        // A new path where the drawing jumps: a part cut away between.
        if (!(std::fabs(x0 - last_x) < 1e-6 && std::fabs(y0 - last_y) < 1e-6))
            paths.move(x0, y0);
        paths.line(x1, y1);
        last_x = x1;
        last_y = y1;
    };
    const bool complete = zoom::trace_view(c, v, sink, view_parts_max).complete;
    if (segments > static_cast<long>(svg_segments_max))
        return too_many;
    if (!complete)
        return view_unfinished(v);
    paths.finish();
    svg_end(svg);
    return "";
}
