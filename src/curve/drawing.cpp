#include "curve/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void clear_drawing(drawing& d, int width, int height, const colouring& col)
{
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    d.width = width;
    d.height = height;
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

// Every pixel of `out` in the background's colour.
void fill_background(std::uint8_t* out, std::size_t pixels, int channels, rgb bg)
{
    if (bg.r == bg.g && bg.g == bg.b && (channels == 3 || bg.r == 255)) {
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

}  // namespace

void paint_pixels(const drawing& d, const colouring& col, int channels, std::uint8_t* out)
{
    const std::size_t pixels = d.pixels(), step = static_cast<std::size_t>(channels);
    fill_background(out, pixels, channels, col.background);  // most pixels of most pictures
    const rgb one = col.stops[0];
    const std::uint8_t line[] = {one.r, one.g, one.b, 255};
    colour_memo memo(col);
    const std::uint8_t* lit = d.lit.data();  // read through pointers: `out` may alias anything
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
            if (!t) {
                std::memcpy(out + step * i, line, step);
                continue;
            }
            const rgb c = memo.at(t[i]);
            const std::uint8_t px[] = {c.r, c.g, c.b, 255};
            std::memcpy(out + step * i, px, step);
        }
    }
}

std::uint8_t table_index::of(rgb c)
{
    const std::uint32_t key = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    if (const auto found = seen_.find(key); found != seen_.end())
        return found->second;
    std::size_t best = 0;
    long best_d = -1;
    for (std::size_t k = 0; k < table_.size(); ++k) {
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
    if (!d.keeps_t()) {
        std::memcpy(out, d.lit.data(), d.pixels());
        return;
    }
    colour_memo memo(col);
    table_index index(colour_table(col));
    for (std::size_t i = 0; i < d.pixels(); ++i)
        out[i] = d.lit[i] ? index.of(memo.at(d.t[i])) : 0;
}
