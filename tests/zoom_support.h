// Helpers of the view engine's tests: pictures and how close two are; a
// plain long-double expansion of a stage with its own line drawing, and
// the check of a picture against it that allows only half-pixel choices;
// points of the limit curve; the self-similar points of a curve, worked
// out with 700 bits.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zoom/view.h"

namespace zoom_test {

// width * height bytes, rows from the top, 1 where lit.
struct image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pix;

    bool lit(int x, int y) const
    {
        return x >= 0 && x < width && y >= 0 && y < height &&
               pix[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
    std::int64_t count() const;
};

// The one-thread picture, the reference that other thread counts are held to.
image drawn(const zoom::curve& c, const zoom::view& v, zoom::stats* st = nullptr);

// Pixels lit in one picture and not in the other.
std::int64_t differing(const image& a, const image& b);

// The lit pixels of `a` that have no lit pixel of `b` among their own
// and their eight neighbours' places: at most a few, for messages ("" for none).
std::string far_pixels(const image& a, const image& b);

// Writes the picture as a PBM file for a look when a check fails; returns the path.
std::string save_pbm(const image& a, const std::string& name);

// Stage `depth` of c in curve units, from a long-double expansion of
// its own: a part is a similarity T, which may mirror, and a direction;
// its children are T o S_j, S_j the copy on generator segment j (plain
// u_j + h_j z, reversed u_j+1 - h_j z, mirrored u_j + h_j conj(z), both
// u_j+1 - h_j conj(z), on the unit generator u), each running backwards
// when its part or its copy does but not both; a backward part lists its
// children last to first. Each figure segment is a plain part. The
// start and end of every leaf, in curve order.
std::vector<std::complex<long double>> stage_ends(const zoom::curve& c, int depth);

// A leaf of a stage in the view's pixel frame (x right, y down, pixel
// centres on whole numbers), from a long-double expansion.
struct leaf_line {
    long double x0, y0, x1, y1;
};

// Every leaf of stage v.depth of `c`, in curve order, mapped as a view maps:
// px = (W-1)/2 + Re(z), py = (H-1)/2 - Im(z) for z = ((x, y) - (X, Y)) k
// e^(i rotate), with k = zoom * scale * min(W/FW, H/FH) for the curve's
// frame FW x FH, and (X, Y) the centre, or by default the curve point
// that the placement puts at the frame's middle, ((FW-1)/2, (FH-1)/2).
std::vector<leaf_line> reference_leaves(const zoom::curve& c, const zoom::view& v);

// The pixels of the line between two pixels, in the picture: at each step
// along the longer axis, the pixel nearest the line, a tie going to the
// end with the lower coordinate on that axis.
template <class Put>
void line_pixels(int x0, int y0, int x1, int y1, Put&& put);

// How a picture compares with the reference leaves: a leaf is sure when
// its ends are clear of every rounding boundary (more than 1e-6 px from a
// half pixel) and lie within the picture's one-pixel rim, where a drawing
// needs no clipping; every pixel of its line must be lit. A leaf that is
// not sure may light any pixel within 1/2 + sqrt(2)/2 px of the true
// segment: a rounded end, also of a line cut at the rim, is within
// sqrt(2)/2 of the true one, and a line's pixels are within 1/2 of the
// line between its rounded ends. Nothing else may be lit. And it leaves
// no gap: a drawn line has a pixel in every column (row) between its
// ends, within 1.71 px (sqrt(2) times the above) of the true line along
// the column when the line runs more across than up.
struct leaf_check {
    std::int64_t missing = 0;   // pixels of sure leaves not lit
    std::int64_t stray = 0;     // lit pixels no leaf allows
    std::int64_t gaps = 0;      // columns or rows along a leaf without a lit pixel near it
    std::int64_t unsure = 0;    // pixels that only leaves not sure allow
    std::int64_t unsure_leaves = 0;  // leaves not sure that reach the picture
    std::string where;          // a few of the pixels at fault
};
leaf_check check_against(const image& got, const std::vector<leaf_line>& leaves);

// Points of the limit curve in the view's pixel frame (as for the
// leaves, turned by the view's rotation) such that every curve point near the picture lies within 0.5 px
// of one: the starts of parts expanded until the part fits a disk of
// radius 0.5 px about its start. The disk that holds a part is worked out here
// from the generator alone: each copy S_j (as in stage_ends, as a set)
// maps the disk about 1/2 of radius rho = max_j |S_j(1/2) - 1/2| / (1 - |h_j|)
// into itself, so it holds the limit of the unit part. Expects a
// contracting generator from 0 to 1.
std::vector<std::pair<long double, long double>> limit_points(const zoom::curve& c, const zoom::view& v);

// Lit pixels more than `reach` (Chebyshev) from every point, and points
// inside the picture (two pixels in from its edge) more than `cover` from
// every lit pixel; a few of them for messages.
struct point_check {
    std::int64_t stray = 0, uncovered = 0;
    std::string where;
};
point_check check_points(const image& got, const std::vector<std::pair<long double, long double>>& points,
                         int reach, int cover);

// The middle of leaf `index` of stage `depth`, curve units, as decimal text.
std::pair<std::string, std::string> leaf_middle(const zoom::curve& c, int depth, int index);

// f_i o f_j, where f_i(z) = g_i + (g_i+1 - g_i) z maps the base segment
// onto generator segment i, is z -> o + f z with o = g_i + h_i g_j and
// f = h_i h_j (h_i = g_i+1 - g_i). Its fixed point p = o / (1 - f) is a
// curve point around which the curve repeats, magnified by lambda =
// 1 / |f|. Worked out with 700 bits from the generator's doubles, written
// with 125 significant digits.
struct similarity_centre {
    std::string x, y, lambda;
};
similarity_centre centre_of(const zoom::curve& c, int i, int j);

// The start of the part that the children `address` lead to, child i of
// a -> a + d being a + g_i d -> a + g_i+1 d: a point of the limit curve
// when the generator runs from (0, 0) to (1, 0). Worked out with 700 bits
// from the generator's doubles, written with 125 significant digits.
std::pair<std::string, std::string> part_start(const zoom::curve& c, const std::vector<int>& address);

// a * b for decimal texts, 125 significant digits.
std::string times(const std::string& a, const std::string& b);

// x + pixels / k for decimal text x: a centre coordinate moved by that
// many pixels at k pixels per curve unit, 125 significant digits.
std::string moved(const std::string& x, double pixels, double k);

// ---- inline definitions -------------------------------------------------

namespace detail {

// floor(n / d) for d > 0.
inline long long floor_div(long long n, long long d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace detail

template <class Put>
void line_pixels(int x0, int y0, int x1, int y1, Put&& put)
{
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) {
        put(x0, y0);
        return;
    }
    // Walk from the end with the lower major coordinate; the minor offset
    // after i steps is i * minor / major rounded, halves down:
    // ceil(i * minor / major - 1/2) = floor((2 i minor + major - 1) / (2 major)).
    if (adx > ady) {
        const int sx = x0 < x1 ? x0 : x1, sy = x0 < x1 ? y0 : y1;
        const int step = (x0 < x1 ? y1 - y0 : y0 - y1) < 0 ? -1 : 1;
        for (long long i = 0; i <= adx; ++i)
            put(static_cast<int>(sx + i),
                static_cast<int>(sy + step * detail::floor_div(2 * i * ady + adx - 1, 2 * adx)));
    } else {
        const int sy = y0 < y1 ? y0 : y1, sx = y0 < y1 ? x0 : x1;
        const int step = (y0 < y1 ? x1 - x0 : x0 - x1) < 0 ? -1 : 1;
        for (long long i = 0; i <= ady; ++i)
            put(static_cast<int>(sx + step * detail::floor_div(2 * i * adx + ady - 1, 2 * ady)),
                static_cast<int>(sy + i));
    }
}

}  // namespace zoom_test
