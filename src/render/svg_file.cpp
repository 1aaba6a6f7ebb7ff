#include "render/svg_file.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What std::to_chars(first, last, v) writes for a finite v: the fewest
// digits that read back as v, fixed or with an exponent, whichever is
// shorter (fixed on a tie). For a standard library without to_chars
// for doubles: Emscripten's.
[[maybe_unused]] char* shortest_chars(char* out, double v)
{
    if (std::signbit(v))
        *out++ = '-';
    v = std::fabs(v);
    if (v == 0) {
        *out++ = '0';
        return out;
    }
    char sci[40];
    const auto reads_back = [&](int digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
        return std::strtod(sci, nullptr) == v;
    };
    // Most pixel coordinates need 16 or 17 digits; fewer, the fewest.
    int digits = 17;
    if (reads_back(15)) {
        int lo = 1, hi = 15;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (reads_back(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        digits = lo;
    } else if (reads_back(16)) {
        digits = 16;
    }
    reads_back(digits);  // sci: d.ddde+XX with those digits
    char mantissa[20];
    int n = 0;
    for (const char* c = sci; *c != 'e'; ++c)
        if (*c != '.')
            mantissa[n++] = *c;
    const int exp10 = std::atoi(std::strchr(sci, 'e') + 1);  // v = m.antissa x 10^exp10
    const int exp_digits = std::abs(exp10) >= 100 ? 3 : 2;
    const int sci_length = n + (n > 1 ? 1 : 0) + 2 + exp_digits;
    const int fixed_length = exp10 >= 0 ? std::max(n, exp10 + 1) + (n > exp10 + 1 ? 1 : 0) : 1 - exp10 + n;
    if (fixed_length <= sci_length) {
        if (exp10 < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -exp10 - 1; ++i)
                *out++ = '0';
            std::memcpy(out, mantissa, n);
            return out + n;
        }
        if (n <= exp10 + 1)  // a whole number: every digit of its exact value
            return out + std::snprintf(out, 40, "%.0f", v);
        for (int i = 0; i < n; ++i) {
            if (i == exp10 + 1)
                *out++ = '.';
            *out++ = mantissa[i];
        }
        return out;
    }
    *out++ = mantissa[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, mantissa + 1, n - 1);
        out += n - 1;
    }
    return out + std::snprintf(out, 8, "e%c%0*d", exp10 < 0 ? '-' : '+', exp_digits, std::abs(exp10));
}

char* number_chars(char* out, char* end, double v)
{
#ifdef __EMSCRIPTEN__
    (void)end;
    return shortest_chars(out, v);
#else
    return std::to_chars(out, end, v).ptr;
#endif
}

void put_number(std::string& out, double x, double y)
{
    char text[64];
    char* end = number_chars(text, text + sizeof text, x);
    *end++ = ',';
    end = number_chars(end, text + sizeof text, y);
    out.append(text, end);
}

}  // namespace

// "#rrggbb".
static std::string hex_of(rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

void svg_begin(std::ostream& svg, int width, int height, const colouring& col)
{
    // The view box puts whole pixel coordinates on pixel centres, as the
    // viewer's projection does, so the line lies over the PNG's pixels.
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"-0.5 -0.5 " << width << ' ' << height << "\">\n"
        << "<rect x=\"-0.5\" y=\"-0.5\" width=\"" << width << "\" height=\"" << height
        << "\" fill=\"" << hex_of(col.background) << "\"/>\n"
        << "<g fill=\"none\" stroke=\"" << hex_of(col.line) << "\" stroke-width=\"1\">\n";
}

void svg_end(std::ostream& svg)
{
    svg << "</g>\n</svg>\n";
}

void svg_paths::move(double x, double y)
{
    if (count_ > 0)
        text_ += "\"/>\n";
    text_ += "<path" + stroke_ + " d=\"M";
    put_number(text_, x, y);
    count_ = 1;
    last_x_ = x;
    last_y_ = y;
}

void svg_paths::stroke(rgb c)
{
    stroke_ = " stroke=\"" + hex_of(c) + "\"";
}

void svg_palette_paths::finish()
{
    if (piece_.empty())
        return;
    paths_.stroke(col_.at((t_first_ + t_last_) / 2));
    paths_.move(start_x_, start_y_);
    for (const auto& [x, y] : piece_)
        paths_.line(x, y);
    start_x_ = piece_.back().first;
    start_y_ = piece_.back().second;
    piece_.clear();
}

void svg_palette_paths::move(double x, double y)
{
    finish();
    start_x_ = x;
    start_y_ = y;
    bucket_ = -1;
}

void svg_palette_paths::line(double x, double y, double t)
{
    const int bucket = static_cast<int>(std::fmin(std::fmax(t, 0.0) * 256, 255));
    if (bucket != bucket_) {
        finish();
        bucket_ = bucket;
        t_first_ = t;
    }
    piece_.emplace_back(x, y);
    t_last_ = t;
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
                           const std::function<void(const std::string& why)>& refuse, const colouring& col,
                           int threads)
{
    const std::string too_many = "an SVG takes at most " + std::to_string(static_cast<long>(svg_segments_max)) +
                                 " segments; this view has more: choose a smaller depth or size, or a PNG";
    svg_begin(svg, v.width, v.height, col);
    svg_paths paths(svg);
    svg_palette_paths coloured(paths, col);
    double last_x = NAN, last_y = NAN;
    long segments = 0;
    std::atomic<bool> stop{false};  // once there are too many: the rest is of no use
    const zoom::segment_t_sink sink = [&](double x0, double y0, double x1, double y1, double t) {
        if (++segments > static_cast<long>(svg_segments_max)) {
            if (segments == static_cast<long>(svg_segments_max) + 1 && refuse)
                refuse(too_many);
            stop = true;
            return;
        }
        // A new path where the drawing jumps: a part cut away between.
        const bool jump = !(std::fabs(x0 - last_x) < 1e-6 && std::fabs(y0 - last_y) < 1e-6);
        if (col.stops.empty()) {
            if (jump)
                paths.move(x0, y0);
            paths.line(x1, y1);
        } else {
            if (jump)
                coloured.move(x0, y0);
            coloured.line(x1, y1, t);
        }
        last_x = x1;
        last_y = y1;
    };
    // The trace stops by itself too once past the limit: on several
    // threads it keeps what it traces until the sink's turn comes.
    const bool complete =
        col.stops.empty()
            ? zoom::trace_view(
                  c, v, [&sink](double x0, double y0, double x1, double y1) { sink(x0, y0, x1, y1, 0); },
                  view_parts_max, threads, &stop, static_cast<std::int64_t>(svg_segments_max))
                  .complete
            : zoom::trace_view_t(c, v, sink, view_parts_max, &stop).complete;
    if (segments > static_cast<long>(svg_segments_max))
        return too_many;
    if (!complete)
        return view_unfinished(v);
    coloured.finish();
    paths.finish();
    svg_end(svg);
    return "";
}
