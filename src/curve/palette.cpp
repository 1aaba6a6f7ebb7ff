#include "curve/palette.h"

#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <tuple>

#include "curve/limits.h"

rgb colouring::at(double t) const
{
    if (single())
        return stops[0];
    const std::size_t last = stops.size() - 1;
    const double p = (t >= 0 ? (t <= 1 ? t : 1.0) : 0.0) * static_cast<double>(last);  // NaN: 0
    std::size_t i = static_cast<std::size_t>(p);  // floor: p >= 0
    if (i >= last)
        i = last - 1;
    const double f = p - static_cast<double>(i);
    const rgb a = stops[i], b = stops[i + 1];
    // Rounded half up, exactly: m >= 0, and m - floor(m) is exact.
    const auto mix = [f](std::uint8_t u, std::uint8_t v) {
        const double m = u + (v - u) * f;
        const int n = static_cast<int>(m);
        return static_cast<std::uint8_t>(n + (m - n >= 0.5));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

rgb colour_memo::lookup(double t)
{
    if (!(t >= 0 && t < 1) || cells_.empty())
        return recompute(t);
    const auto cell = static_cast<std::size_t>(t * cell_count);
    const std::uint32_t known = cells_[cell];
    if (known & whole)
        return {static_cast<std::uint8_t>(known >> 16), static_cast<std::uint8_t>(known >> 8),
                static_cast<std::uint8_t>(known)};
    if (known == mixed)
        return col_.at(t);
    recompute(t);
    const double start = static_cast<double>(cell) / cell_count, end = static_cast<double>(cell + 1) / cell_count;
    cells_[cell] = lo_ <= start && hi_ >= end
                       ? whole | (std::uint32_t{c_.r} << 16) | (std::uint32_t{c_.g} << 8) | c_.b
                       : mixed;
    return c_;
}

rgb colour_memo::recompute(double t)
{
    c_ = col_.at(t);
    lo_ = 1;
    hi_ = 0;
    if (col_.single()) {
        lo_ = -HUGE_VAL;
        hi_ = HUGE_VAL;
        return c_;
    }
    if (!(t >= 0 && t <= 1))
        return c_;  // held to an end: not remembered
    // As `at` finds them: stops i and i + 1, and f between.
    const double last = static_cast<double>(col_.stops.size() - 1);
    const double p = t * last;
    const double i = std::fmin(static_cast<double>(static_cast<std::size_t>(p)), last - 1);
    const rgb a = col_.stops[static_cast<std::size_t>(i)], b = col_.stops[static_cast<std::size_t>(i) + 1];
    // Each component a + (b - a) f rounds to the same whole number n while
    // it stays within n +- 1/2, less a margin for the rounding of f.
    double f_lo = 0, f_hi = 1;
    const double margin = 1e-9;
    for (const auto& [u, v, n] : {std::tuple{a.r, b.r, c_.r}, std::tuple{a.g, b.g, c_.g}, std::tuple{a.b, b.b, c_.b}}) {
        if (u == v)
            continue;
        const double d = v - u;
        const double e0 = (n - 0.5 - u) / d, e1 = (n + 0.5 - u) / d;
        f_lo = std::fmax(f_lo, std::fmin(e0, e1) + margin);
        f_hi = std::fmin(f_hi, std::fmax(e0, e1) - margin);
    }
    if (f_lo < f_hi) {
        lo_ = (i + f_lo) / last + margin;
        hi_ = (i + f_hi) / last - margin;
    }
    return c_;
}

std::vector<rgb> colour_table(const colouring& col)
{
    std::vector<rgb> table{col.background};
    if (col.single()) {
        table.push_back(col.stops[0]);
        return table;
    }
    for (int i = 0; i < 255; ++i)
        table.push_back(col.at(i / 254.0));
    return table;
}

namespace {

// What a message quotes of the user's text: 40 characters at most,
// printable ASCII only.
std::string shown(const std::string& text)
{
    std::string s;
    for (const char c : text.substr(0, 40))
        s += (c >= 0x20 && c < 0x7f) ? c : '?';
    return "'" + s + (text.size() > 40 ? "...'" : "'");
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The colours known by name.
const struct {
    const char* name;
    rgb c;
} named_colours[] = {{"black", {0, 0, 0}},    {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
                     {"red", {255, 0, 0}},    {"green", {0, 255, 0}},     {"blue", {0, 0, 255}},
                     {"cyan", {0, 255, 255}}, {"magenta", {255, 0, 255}}};

// The hue circle at full saturation from red round to magenta, before it
// comes back to red.
const rgb rainbow[] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};

// The palettes known by name, and their stops.
const struct {
    const char* name;
    const rgb* stops;
    std::size_t count;
} named_palettes[] = {{"rainbow", rainbow, std::size(rainbow)},
                      {"viridis", colour_tables::viridis, std::size(colour_tables::viridis)},
                      {"magma", colour_tables::magma, std::size(colour_tables::magma)}};

// The names as a message lists them: "a, b or c".
std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

}  // namespace

std::vector<std::string> colour_names()
{
    std::vector<std::string> names;
    for (const auto& n : named_colours)
        names.push_back(n.name);
    return names;
}

std::vector<std::string> palette_names()
{
    std::vector<std::string> names;
    for (const auto& p : named_palettes)
        names.push_back(p.name);
    return names;
}

std::string read_colour(const std::string& text, rgb& c)
{
    for (const auto& n : named_colours)
        if (text == n.name) {
            c = n.c;
            return "";
        }
    const bool hex = (text.size() == 7 || text.size() == 4) && text[0] == '#';
    int d[6] = {};
    bool digits = hex;
    for (std::size_t i = 1; digits && i < text.size(); ++i)
        digits = (d[i - 1] = hex_digit(text[i])) >= 0;
    if (!digits)
        return shown(text) + " is not a colour: give #rrggbb, #rgb or " + listed(colour_names());
    if (text.size() == 4)
        c = {static_cast<std::uint8_t>(d[0] * 17), static_cast<std::uint8_t>(d[1] * 17),
             static_cast<std::uint8_t>(d[2] * 17)};
    else
        c = {static_cast<std::uint8_t>(d[0] * 16 + d[1]), static_cast<std::uint8_t>(d[2] * 16 + d[3]),
             static_cast<std::uint8_t>(d[4] * 16 + d[5])};
    return "";
}

std::string read_background(const std::string& text, colouring& col)
{
    col.transparent = text == background_none;
    if (col.transparent)
        return "";
    if (std::string why = read_colour(text, col.background); !why.empty())
        return why + "; or " + background_none + " for no background";
    return "";
}

std::string read_palette(const std::string& text, std::vector<rgb>& stops)
{
    stops.clear();
    for (const auto& p : named_palettes)
        if (text == p.name) {
            stops.assign(p.stops, p.stops + p.count);
            return "";
        }
    if (rgb one; text.find(',') == std::string::npos && read_colour(text, one).empty())
        return "a palette needs two or more colours; " + shown(text) + " is one";
    if (text.find(',') == std::string::npos) {
        std::vector<std::string> names = palette_names();
        names.push_back("two or more colours \"#rrggbb,#rrggbb,...\"");
        return shown(text) + " is not a palette: give " + listed(names);
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        rgb c;
        if (std::string why = read_colour(text.substr(start, comma - start), c); !why.empty())
            return "palette stop " + std::to_string(stops.size() + 1) + ": " + why;
        stops.push_back(c);
        if (stops.size() > palette_stops_max)
            return "a palette takes at most " + std::to_string(palette_stops_max) + " stops";
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return "";
}

std::string read_palette_cycles(const std::string& text, double& cycles)
{
    const std::string range = std::string("a number above 0 and at most ") + palette_cycles_max_text;
    char* end = nullptr;
    const double n = text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ? NAN : std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(n) || text.find_first_of("xXnN") != std::string::npos)
        return shown(text) + " is not " + range;
    if (!(n > 0 && n <= palette_cycles_max))
        return shown(text) + " is out of range: give " + range;
    cycles = n;
    return "";
}

std::string read_palette_span(const std::string& text, bool& view)
{
    if (text != "curve" && text != "view")
        return shown(text) + " is not a span: give curve (the whole curve, the default) or view (what the picture shows)";
    view = text == "view";
    return "";
}
