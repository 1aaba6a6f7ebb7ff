#include "curve/palette.h"

#include <cmath>
#include <cstdio>
#include <iterator>

rgb colouring::at(double t) const
{
    if (stops.empty())
        return line;
    const double last = static_cast<double>(stops.size() - 1);
    const double p = std::isfinite(t) ? std::fmin(std::fmax(t, 0.0), 1.0) * last : 0;
    const auto i = static_cast<std::size_t>(std::fmin(std::floor(p), last - 1));
    const double f = p - static_cast<double>(i);
    const rgb a = stops[i], b = stops[i + 1];
    const auto mix = [f](std::uint8_t u, std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(u + (v - u) * f));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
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

}  // namespace

std::string read_colour(const std::string& text, rgb& c)
{
    static const struct {
        const char* name;
        rgb c;
    } names[] = {{"black", {0, 0, 0}},     {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
                 {"red", {255, 0, 0}},     {"green", {0, 255, 0}},     {"blue", {0, 0, 255}},
                 {"cyan", {0, 255, 255}},  {"magenta", {255, 0, 255}}};
    for (const auto& n : names)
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
        return shown(text) + " is not a colour: give #rrggbb, #rgb or black, white, yellow, red, green, blue, "
                             "cyan or magenta";
    if (text.size() == 4)
        c = {static_cast<std::uint8_t>(d[0] * 17), static_cast<std::uint8_t>(d[1] * 17),
             static_cast<std::uint8_t>(d[2] * 17)};
    else
        c = {static_cast<std::uint8_t>(d[0] * 16 + d[1]), static_cast<std::uint8_t>(d[2] * 16 + d[3]),
             static_cast<std::uint8_t>(d[4] * 16 + d[5])};
    return "";
}

std::string read_palette(const std::string& text, std::vector<rgb>& stops)
{
    stops.clear();
    if (text == "viridis" || text == "magma") {
        const rgb* table = text == "viridis" ? colour_tables::viridis : colour_tables::magma;
        stops.assign(table, table + 256);
        return "";
    }
    if (text == "rainbow") {
        // The hue circle at full saturation from red round to magenta,
        // before it comes back to red.
        stops = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};
        return "";
    }
    if (rgb one; text.find(',') == std::string::npos && read_colour(text, one).empty())
        return "a palette needs two or more colours; " + shown(text) + " is one";
    if (text.find(',') == std::string::npos)
        return shown(text) + " is not a palette: give rainbow, viridis, magma or two or more colours "
                             "\"#rrggbb,#rrggbb,...\"";
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        rgb c;
        if (std::string why = read_colour(text.substr(start, comma - start), c); !why.empty())
            return "palette stop " + std::to_string(stops.size() + 1) + ": " + why;
        stops.push_back(c);
        if (stops.size() > 256)
            return "a palette takes at most 256 stops";
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return "";
}
