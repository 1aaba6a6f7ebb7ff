// A drawn picture of the curve: what every output reads, whatever its
// format. It holds which pixels the curve lights and, where the colour
// changes along the curve, the t (the curve's parameter, copies.h) of
// the part drawn last on each of them; an output turns it into its own
// pixels once: RGB or RGBA, or indices into colour_table (palette.h).
// Nothing here fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "curve/palette.h"

// An allocator that leaves new elements as they come, for values that
// are written before they are read: a picture's t is read only where
// the picture is lit, and zeroing it would cost as much as drawing a
// small stage.
template <class T>
struct uninitialised : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = uninitialised<U>;
    };
    using std::allocator<T>::allocator;
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct drawing {
    int width = 0, height = 0;
    std::vector<std::uint8_t> lit;                   // width * height, rows from the top: 1 where the curve is,
                                                     // or with `covers` the share of the pixel the line covers
    bool covers = false;                             // lit holds 0..255, the share covered, not 0 or 1
    std::vector<double, uninitialised<double>> t;  // width * height, read where lit; empty for one colour

    std::size_t pixels() const { return lit.size(); }
    bool keeps_t() const { return !t.empty(); }
};

// Makes `d` an empty width x height picture for `col`, keeping its
// memory for the next one. This is where a colouring decides what a
// picture keeps: t only where the colour changes along the curve.
void clear_drawing(drawing& d, int width, int height, const colouring& col);

// A palette spread over the t that a picture shows (colouring::span_view):
// each lit pixel's t, or t less some fixed t, becomes its place between
// the least and the greatest of them (0 to 1; 1/2 when they are all the
// same), `cycles` times over: frac(cycles * place) when cycles is not 1.
void spread_over_view(drawing& d, double cycles);

// The alpha of a pixel on a transparent background, from its value in
// drawing::lit: a lit pixel is opaque; where the drawing `covers`, the
// share of the pixel that the line covers is the alpha as it is.
constexpr std::uint8_t alpha_of(std::uint8_t lit, bool covers)
{
    return covers ? lit : (lit ? 255 : 0);
}

// The pixels in `col`, `channels` bytes each (3: RGB, 4: RGBA), into
// `out` (d.pixels() * channels bytes): a lit pixel in the colour of its
// t, any other in the background's. RGBA is opaque, but on a transparent
// background (col.transparent), where an unlit pixel is (0, 0, 0, 0)
// and a lit one has alpha_of its value. Where the drawing `covers` and
// the background is opaque, the line's colour is laid over the
// background's by the share covered.
void paint_pixels(const drawing& d, const colouring& col, int channels, std::uint8_t* out);

// The nearest entry of a colour table to a colour (by squared distance
// in RGB, the first of equals), remembered by colour; entries before
// `first` are left out.
class table_index {
public:
    explicit table_index(std::vector<rgb> table, std::size_t first = 0) : table_(std::move(table)), first_(first) {}
    std::uint8_t of(rgb c);
    const std::vector<rgb>& table() const { return table_; }

private:
    std::vector<rgb> table_;
    std::size_t first_;
    std::unordered_map<std::uint32_t, std::uint8_t> seen_;  // by 0xrrggbb
};

// The pixels as indices into colour_table(col), into `out`
// (d.pixels() bytes): 0 for the background, 1 for the one colour, or
// the entry nearest to the colour of a pixel's t (never 0 on a
// transparent background, whose entry 0 is no colour).
void paint_indices(const drawing& d, const colouring& col, std::uint8_t* out);
