// Colour along the curve: the line's and the background's colour, or a
// palette that colours each part of the curve by its position t in
// [0, 1] along it. The default is the viewer's: yellow on black.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const rgb&) const = default;
};

constexpr rgb yellow{255, 255, 0};
constexpr rgb black{0, 0, 0};

struct colouring {
    rgb line = yellow;
    rgb background = black;
    std::vector<rgb> stops;  // a palette, 2 or more colours spread evenly over t; empty: `line` alone

    // The viewer's colours: every output stays as it was.
    bool is_default() const { return line == yellow && background == black && stops.empty(); }

    // The colour at t (0 .. 1): the two stops around it interpolated
    // linearly in each 8-bit component, rounded to nearest.
    rgb at(double t) const;
};

// "#rrggbb", "#rgb" or a name (black, white, yellow, red, green, blue,
// cyan, magenta) into `c`; returns "" or why not.
std::string read_colour(const std::string& text, rgb& c);

// "rainbow", "viridis", "magma", or two or more colours separated by
// commas, into `stops`; returns "" or why not.
std::string read_palette(const std::string& text, std::vector<rgb>& stops);

namespace colour_tables {
extern const rgb viridis[256];
extern const rgb magma[256];
}  // namespace colour_tables
