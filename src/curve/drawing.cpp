#include "curve/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void clear_drawing(drawing& d, int width, int height, const colouring& col)
{
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    d.width = width;
    d.height = height;
    d.covers = false;
    d.lit.assign(pixels, 0);
    if (col.single())
        d.t.clear();
    else
        d.t.resize(pixels);  // read only where lit: no need to clear
}

void spread_over_view(drawing& d, double cycles)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (std::size_t i = 0; i < d.pixels(); ++i)
        if (d.lit[i]) {
            lo = std::min(lo, d.t[i]);
            hi = std::max(hi, d.t[i]);
        }
    const double width = hi - lo;
    for (std::size_t i = 0; i < d.pixels(); ++i) {
        if (!d.lit[i])
            continue;
        const double place = width > 0 ? (d.t[i] - lo) / width : 0.5;
        d.t[i] = cycles == 1 ? place : cycle_position(cycles * place);
    }
}

namespace {

// Every pixel of `out` in the background's colour, or transparent (all
// bytes 0) where there is none and `out` has alpha.
void fill_background(std::uint8_t* out, std::size_t pixels, int channels, const colouring& col)
{
    const rgb bg = col.background;
    if (channels == 4 && col.transparent) {
        std::memset(out, 0, pixels * 4);
    } else if (bg.r == bg.g && bg.g == bg.b && (channels == 3 || bg.r == 255)) {
        std::memset(out, bg.r, pixels * static_cast<std::size_t>(channels));
    } else if (channels == 4) {
        const std::uint8_t px[] = {bg.r, bg.g, bg.b, 255};
        for (std::size_t i = 0; i < pixels; ++i)
            std::memcpy(out + 4 * i, px, 4);
    } else {
        const std::uint8_t px[] = {bg.r, bg.g, bg.b};
        for (std::size_t i = 0; i < pixels; ++i)
            std::memcpy(out + 3 * i, px, 3);
    }
}

// Each covered pixel's colour (painted at full strength) over the
// background's by the share covered, rounded to nearest.
void blend_covered(const drawing& d, rgb bg, int channels, std::uint8_t* out)
{
    const std::uint8_t back[] = {bg.r, bg.g, bg.b};
    for (std::size_t i = 0; i < d.pixels(); ++i) {
        const int a = d.lit[i];
        if (a == 0 || a == 255)
            continue;
        std::uint8_t* px = out + static_cast<std::size_t>(channels) * i;
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<std::uint8_t>((back[k] * (255 - a) + px[k] * a + 127) / 255);
    }
}

}  // namespace

void paint_pixels(const drawing& d, const colouring& col, int channels, std::uint8_t* out)
{
    const std::size_t pixels = d.pixels(), step = static_cast<std::size_t>(channels);
    fill_background(out, pixels, channels, col);  // most pixels of most pictures
    colour_memo memo(col);
    // Read through locals and pointers: `out` may alias anything.
    const rgb one = col.stops[0];
    const bool transparent = col.transparent, covers = d.covers;
    const std::uint8_t* lit = d.lit.data();
    const double* t = d.keeps_t() ? d.t.data() : nullptr;
    for (std::size_t from = 0; from < pixels; from += 8) {
        const std::size_t to = std::min(pixels, from + 8);
        if (to == from + 8) {  // eight dark pixels at once
            std::uint64_t eight;
            std::memcpy(&eight, lit + from, 8);
            if (eight == 0)
                continue;
        }
        for (std::size_t i = from; i < to; ++i) {
            if (!lit[i])
                continue;
            const rgb c = t ? memo.at(t[i]) : one;
            const std::uint8_t px[] = {c.r, c.g, c.b, transparent ? alpha_of(lit[i], covers) : std::uint8_t{255}};
            std::memcpy(out + step * i, px, step);
        }
    }
    if (covers && !(transparent && channels == 4))  // on a transparent background the share is the alpha
        blend_covered(d, col.background, channels, out);
}

std::uint8_t table_index::of(rgb c)
{
    const std::uint32_t key = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    if (const auto found = seen_.find(key); found != seen_.end())
        return found->second;
    std::size_t best = first_;
    long best_d = -1;
    for (std::size_t k = first_; k < table_.size(); ++k) {
        const long dr = table_[k].r - c.r, dg = table_[k].g - c.g, db = table_[k].b - c.b;
        const long dist = dr * dr + dg * dg + db * db;
        if (best_d < 0 || dist < best_d) {
            best_d = dist;
            best = k;
        }
    }
    return seen_.emplace(key, static_cast<std::uint8_t>(best)).first->second;
}

void paint_indices(const drawing& d, const colouring& col, std::uint8_t* out)
{
    if (!d.keeps_t() && !d.covers) {
        std::memcpy(out, d.lit.data(), d.pixels());
        return;
    }
    if (!d.keeps_t()) {  // an index holds no share: any covered pixel is the line's
        for (std::size_t i = 0; i < d.pixels(); ++i)
            out[i] = d.lit[i] ? 1 : 0;
        return;
    }
    colour_memo memo(col);
    // Entry 0 is the background; where it is transparent, no part of the
    // curve may take it, even in the background's colour.
    table_index index(colour_table(col), col.transparent ? 1 : 0);
    for (std::size_t i = 0; i < d.pixels(); ++i)
        out[i] = d.lit[i] ? index.of(memo.at(d.t[i])) : 0;
}
