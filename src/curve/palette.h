// Colour along the curve: a palette that colours each part of the curve
// by its position t in [0, 1] along it, on a background or on none (a
// transparent one). One colour is a palette of one stop. The default is
// the viewer's: yellow on black.
//
// Errors: the readers return "" or one line saying why; nothing throws.
#pragma once

#include <cmath>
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
    std::vector<rgb> stops{yellow};  // 1 to 256 colours spread evenly over t
    rgb background = black;
    bool transparent = false;  // no background: its pixels have alpha 0, and
                               // `background` is only the colour they hide
    // How the palette lies along t: `cycles` times over [0, 1] (the
    // palette position of t is frac(cycles * t), each cycle from the
    // first stop to the last), or, with span_view, over the interval of
    // t that the picture shows (cycles times over it). cycles is 1 (the
    // palette once along the curve) or above 0 and at most
    // palette_cycles_max (curve/limits.h).
    double cycles = 1;
    bool span_view = false;

    // Whether palette positions are t itself: the palette once along the
    // whole curve.
    bool plain_t() const { return cycles == 1 && !span_view; }

    // One colour all along the curve: then nothing needs t.
    bool single() const { return stops.size() == 1; }

    // The colour at t (0 .. 1): the one stop, or the two stops around t
    // interpolated linearly in each 8-bit component, rounded to nearest.
    rgb at(double t) const;
};

// The colours of an indexed picture of the curve (a GIF, a video's
// frames, drawing.h): the background first, then the one colour, or 255
// colours evenly along the palette.
std::vector<rgb> colour_table(const colouring& col);

// colouring::at with memory, giving what `at` gives to the last bit.
// It keeps the interval of t around the last answer over which the
// colour stays the same (clear of every rounding step by a margin), so
// that the many parts that lie close along the curve cost a comparison
// each; and for parts that come from all along the curve, as on a curve
// that fills the plane, the colour of each of 2^12 cells of t that one
// colour covers whole, or that it does not (few enough to stay in the
// processor's nearest cache).
class colour_memo {
public:
    explicit colour_memo(const colouring& col) : col_(col), cells_(col.single() ? 0 : cell_count, 0) {}
    rgb at(double t)
    {
        if (t >= lo_ && t <= hi_)
            return c_;
        return lookup(t);
    }

private:
    static constexpr std::size_t cell_count = 1 << 12;
    static constexpr std::uint32_t unknown = 0, mixed = 1, whole = 2u << 24;  // and the colour in the low bytes
    rgb lookup(double t);
    rgb recompute(double t);
    const colouring& col_;
    double lo_ = 1, hi_ = 0;  // empty
    rgb c_;
    std::vector<std::uint32_t> cells_;
};

// "#rrggbb", "#rgb" or one of colour_names() into `c`; returns "" or
// why not.
std::string read_colour(const std::string& text, rgb& c);

// A number of palette cycles into `cycles`: a decimal above 0 and at
// most palette_cycles_max ("1e50" allowed); returns "" or why not.
std::string read_palette_cycles(const std::string& text, double& cycles);

// A palette span, "curve" or "view", into `view` (true for "view");
// returns "" or why not.
std::string read_palette_span(const std::string& text, bool& view);

// The palette position of u palette cycles: its fraction, in [0, 1).
inline double cycle_position(double u)
{
    return u - std::floor(u);
}

// The colours that read_colour knows by name: black, white, yellow, red,
// green, blue, cyan and magenta.
std::vector<std::string> colour_names();

// A background: a colour as read_colour takes it, or background_none
// for none; into `col`. Returns "" or why not.
constexpr const char* background_none = "none";
std::string read_background(const std::string& text, colouring& col);

// One of palette_names(), or two to palette_stops_max colours separated
// by commas, into `stops`; returns "" or why not. (One colour is read by
// read_colour.)
std::string read_palette(const std::string& text, std::vector<rgb>& stops);

// The palettes that read_palette knows by name: rainbow, viridis and
// magma.
std::vector<std::string> palette_names();

namespace colour_tables {
extern const rgb viridis[256];
extern const rgb magma[256];
}  // namespace colour_tables
