// Limit pictures (depth pixel) light the pixels the limit curve meets:
// every pixel whose closed square the curve passes through is lit, and
// none farther than 1/8 px from the curve. A plane-filling curve's
// region is then solid at any zoom, while a thin curve stays thin.
//
// The reference here works from the generator alone: the copy maps S_j
// of the unit segment, and a disk about 1/2 of radius
// rho = max_j |S_j(1/2) - 1/2| / (1 - |h_j|), which each S_j maps into
// itself, so that it holds the limit of every part. The parts are
// worked out in 256-bit floats down to the picture's scale, then in
// doubles in the picture's frame.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/named.h"
#include "zoom/view.h"
#include "zoom_support.h"

namespace {

using big = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<256, boost::multiprecision::digit_base_2>>;

struct bcplx {
    big re, im;
};
bcplx operator+(const bcplx& a, const bcplx& b) { return {a.re + b.re, a.im + b.im}; }
bcplx operator-(const bcplx& a, const bcplx& b) { return {a.re - b.re, a.im - b.im}; }
bcplx operator*(const bcplx& a, const bcplx& b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
bcplx conj(const bcplx& a) { return {a.re, -a.im}; }
big abs(const bcplx& a) { return sqrt(a.re * a.re + a.im * a.im); }

// z -> o + f z, or o + f conj(z) when it mirrors.
struct bmap {
    bcplx o, f;
    bool mirrors = false;
    bcplx operator()(const bcplx& z) const { return o + f * (mirrors ? conj(z) : z); }
};

bmap compose(const bmap& s, const bmap& t)
{
    const auto m = [&s](const bcplx& z) { return s.mirrors ? conj(z) : z; };
    return {s.o + s.f * m(t.o), s.f * m(t.f), s.mirrors != t.mirrors};
}

// The copies on the generator's segments, on the unit segment 0 -> 1:
// plain u_j + h_j z, reversed u_j+1 - h_j z, mirrored u_j + h_j conj(z),
// both u_j+1 - h_j conj(z). The named curves here run from 0,0 to 1,0.
std::vector<bmap> copy_maps(const zoom::curve& c)
{
    std::vector<bmap> out;
    for (std::size_t j = 0; j + 1 < c.points.size(); ++j) {
        const bcplx u0{c.points[j].x, c.points[j].y}, u1{c.points[j + 1].x, c.points[j + 1].y};
        const char flag = j < c.flags.size() ? c.flags[j] : 'p';
        const bool reversed = flag == 'r' || flag == 'b', mirrored = flag == 'm' || flag == 'b';
        const bcplx h = u1 - u0;
        out.push_back(reversed ? bmap{u1, bcplx{-h.re, -h.im}, mirrored} : bmap{u0, h, mirrored});
    }
    return out;
}

big disk_radius(const std::vector<bmap>& copies)
{
    const bcplx half{big(0.5), big(0)};
    big rho = 0;
    for (const bmap& s : copies)
        rho = std::max(rho, big(abs(s(half) - half) / (1 - abs(s.f))));
    return rho;
}

using lcplx = std::complex<double>;

// The same maps in doubles, in the picture's frame: pixels from
// its middle, y up.
struct lmap {
    lcplx o, f;
    bool mirrors = false;
    lcplx operator()(lcplx z) const { return o + f * (mirrors ? std::conj(z) : z); }
};

lmap compose(const lmap& s, const lmap& t)
{
    const auto m = [&s](lcplx z) { return s.mirrors ? std::conj(z) : z; };
    return {s.o + s.f * m(t.o), s.f * m(t.f), s.mirrors != t.mirrors};
}

lcplx to_long(const bcplx& z) { return {static_cast<double>(z.re), static_cast<double>(z.im)}; }

// The reference's view of a curve: the copies, the disk's radius, and
// the parts near the picture once they are at most 1e4 px across (where
// a double holds a point to 1e-12 px), worked out in 256 bits from the top, in the picture's frame.
struct limit_parts {
    std::vector<lmap> copies;
    double rho;
    std::vector<lmap> parts;
    int w, h;
};

limit_parts parts_of(const zoom::curve& c, const zoom::view& v)
{
    const std::vector<bmap> copies = copy_maps(c);
    const big rho = disk_radius(copies);
    const big k = big(v.zoom) * big(c.scale) * std::min(big(v.width) / 800, big(v.height) / 600);
    const bcplx centre{big(v.center_x), big(v.center_y)}, half{big(0.5), big(0)};
    limit_parts out{{}, static_cast<double>(rho), {}, v.width, v.height};
    for (const bmap& s : copies)
        out.copies.push_back({to_long(s.o), to_long(s.f), s.mirrors});
    const big window = sqrt(big(v.width) * v.width + big(v.height) * v.height) / 2 + 2;
    const bcplx a{c.points.front().x, c.points.front().y}, b{c.points.back().x, c.points.back().y};
    std::vector<bmap> stack{{a, b - a, false}};
    while (!stack.empty()) {
        const bmap t = stack.back();
        stack.pop_back();
        const big r = abs(t.f) * rho * k;
        if (abs(t(half) - centre) * k > r + window)
            continue;
        if (r <= 1e4) {
            out.parts.push_back({to_long((t.o - centre) * bcplx{k, big(0)}), to_long(t.f * bcplx{k, big(0)}), t.mirrors});
            continue;
        }
        for (const bmap& s : copies)
            stack.push_back(compose(t, s));
    }
    return out;
}

// Distance from a point of the picture's frame to the closed square of
// pixel (x, y), whose centre is at (x - (w-1)/2, (h-1)/2 - y).
double to_square(const limit_parts& lp, lcplx z, int x, int y)
{
    const double sx = x - (lp.w - 1) / 2.0, sy = (lp.h - 1) / 2.0 - y;
    const double ex = std::max(std::abs(z.real() - sx) - 0.5, 0.0);
    const double ey = std::max(std::abs(z.imag() - sy) - 0.5, 0.0);
    return std::hypot(ex, ey);
}

// The pixels that surely hold a curve point: a copy of the curve whose
// disk lies in one pixel's square is in it; a copy 1/16 px across has
// its start (a curve point) in the square it marks, or on its edge,
// marking both.
zoom_test::image met_pixels(const limit_parts& lp)
{
    zoom_test::image met{lp.w, lp.h, std::vector<std::uint8_t>(static_cast<std::size_t>(lp.w) * lp.h)};
    const auto mark = [&met](double x0, double x1, double y0, double y1) {
        for (int y = std::max(0, static_cast<int>(std::ceil(y0 - 0.5))); y <= std::min(met.height - 1, static_cast<int>(std::floor(y1 + 0.5))); ++y)
            for (int x = std::max(0, static_cast<int>(std::ceil(x0 - 0.5))); x <= std::min(met.width - 1, static_cast<int>(std::floor(x1 + 0.5))); ++x)
                met.pix[static_cast<std::size_t>(y) * static_cast<std::size_t>(met.width) + static_cast<std::size_t>(x)] = 1;
    };
    const double mx = (lp.w - 1) / 2.0, my = (lp.h - 1) / 2.0;
    std::vector<lmap> stack = lp.parts;
    while (!stack.empty()) {
        const lmap t = stack.back();
        stack.pop_back();
        const lcplx o = t(0.5);
        const double r = std::abs(t.f) * lp.rho, ox = mx + o.real(), oy = my - o.imag();
        if (ox + r < -0.5 || oy + r < -0.5 || ox - r > lp.w - 0.5 || oy - r > lp.h - 0.5)
            continue;
        const bool one = std::ceil(ox - r - 0.5) == std::floor(ox + r + 0.5) &&
                         std::ceil(oy - r - 0.5) == std::floor(oy + r + 0.5);
        const lcplx a = t(0.0);
        if (one || r <= 1.0 / 32) {
            mark(one ? ox : mx + a.real(), one ? ox : mx + a.real(), one ? oy : my - a.imag(), one ? oy : my - a.imag());
            continue;
        }
        for (const lmap& s : lp.copies)
            stack.push_back(compose(t, s));
    }
    return met;
}

// Whether the curve comes within 1/8 px (and a 1/512 px disk) of pixel
// (x, y)'s square: a search of the parts whose disk comes that near.
bool comes_near(const limit_parts& lp, int x, int y)
{
    std::vector<lmap> stack = lp.parts;
    for (long steps = 0; !stack.empty() && steps < 20000000; ++steps) {
        const lmap t = stack.back();
        stack.pop_back();
        const double r = std::abs(t.f) * lp.rho;
        if (to_square(lp, t(0.5), x, y) > r + 0.125)
            continue;
        if (r <= 1.0 / 1024)
            return true;
        for (const lmap& s : lp.copies)
            stack.push_back(compose(t, s));
    }
    return false;
}

// The picture against the reference: pixels the curve meets left
// unlit, and pixels lit that the curve does not come within 1/8 px of.
struct solid_check {
    std::int64_t met = 0, missing = 0, stray = 0;
    std::string where;
};

solid_check check_solid(const zoom::curve& c, const zoom::view& v, const zoom_test::image& got)
{
    const limit_parts lp = parts_of(c, v);
    const zoom_test::image met = met_pixels(lp);
    solid_check out;
    out.met = met.count();
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            const std::string at = " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            if (met.lit(x, y) && !got.lit(x, y) && out.missing++ < 5)
                out.where += " missing" + at;
            if (got.lit(x, y) && !met.lit(x, y) && !comes_near(lp, x, y) && out.stray++ < 5)
                out.where += " stray" + at;
        }
    return out;
}

zoom::curve placed(const char* name)
{
    zoom::curve c = find_named_curve(name)->c;
    EXPECT_EQ(fit_curve(c, curve_default_depth(c), picture_width, picture_height), "");
    return c;
}

struct solid_case {
    const char* curve;
    const char* zoom;
    const char* cx;
    const char* cy;
};

// Zoom 1 and 4 on the curve's grid (centres at grid points, where the
// grid's lines meet pixel edges or centres exactly) and off it, and a
// deep view at 1e50.
const solid_case solid_cases[] = {
    {"hilbert", "1", "0.5", "0.5"},
    {"hilbert", "4", "0.25", "0.25"},
    {"hilbert", "4", "0.4123", "0.3377"},
    {"hilbert", "1e50", "0.4123", "0.3377"},
    {"peano", "1", "0.5", "0"},
    {"peano", "4", "0.3333333333333333", "0.1666666666666667"},
    {"peano", "1e50", "0.51234", "0.18765"},
    {"dragon", "1", "0.5", "0.1"},
    {"dragon", "4", "0.25", "0.25"},
    {"dragon", "1e50", "", ""},  // a point deep in the dragon, below
};

// A curve point inside the dragon's region, where a copy 170 levels
// down starts, moved off it by a fraction of a pixel at 1e50.
void deep_in_dragon(const zoom::curve& c, zoom::view& v)
{
    const std::vector<bmap> copies = copy_maps(c);
    const bcplx a{c.points.front().x, c.points.front().y}, b{c.points.back().x, c.points.back().y};
    bmap t{a, b - a, false};
    for (int i = 0; i < 170; ++i)
        t = compose(t, copies[static_cast<std::size_t>((i * 7 / 3) % 2)]);
    const big k = big("1e50") * big(c.scale) * std::min(big(v.width) / 800, big(v.height) / 600);
    const bcplx p = t(bcplx{big(0), big(0)});
    v.center_x = big(p.re + big(0.2137) / k).str(80);
    v.center_y = big(p.im - big(0.3719) / k).str(80);
}

TEST(SolidLimit, LightsWhatTheCurveMeetsAndNothingFarther)
{
    for (const solid_case& s : solid_cases) {
        const zoom::curve c = placed(s.curve);
        zoom::view v;
        v.width = 64;
        v.height = 48;
        v.center_x = s.cx;
        v.center_y = s.cy;
        v.zoom = s.zoom;
        if (v.center_x.empty())
            deep_in_dragon(c, v);
        const zoom_test::image got = zoom_test::drawn(c, v);
        const solid_check r = check_solid(c, v, got);
        const std::string where = std::string(s.curve) + " at zoom " + s.zoom + " about " + v.center_x + "," + v.center_y;
        EXPECT_EQ(r.missing, 0) << where << r.where << " " << zoom_test::save_pbm(got, "solid");
        EXPECT_EQ(r.stray, 0) << where << r.where;
        // The reference finds the region the curve fills: a good part of
        // the picture, around or within a plane-filling curve.
        EXPECT_GT(r.met, static_cast<std::int64_t>(got.pix.size() / 4)) << where;
    }
}

// A thin curve stays a line.
TEST(SolidLimit, ThinCurveStaysThin)
{
    const zoom::curve c = placed("koch");
    zoom::view v;
    v.width = 320;
    v.height = 240;
    v.center_x = "0.5";
    v.center_y = "0.1";
    const zoom_test::image got = zoom_test::drawn(c, v);
    const solid_check r = check_solid(c, v, got);
    EXPECT_EQ(r.missing, 0) << r.where;
    EXPECT_EQ(r.stray, 0) << r.where;
    // Beyond the pixels it meets, a curve lights those it passes within
    // 1/8 px of: a strip 1/8 px wide on each side of a line, some
    // quarter more pixels at most, never a line twice as wide.
    EXPECT_LE(got.count(), r.met * 3 / 2);
}

}  // namespace
