/*
 * Works out where a curve's pixels ought to lie, apart from the engine, and holds drawn pictures
 * against that. Leaves come from a recursive long-double expansion: unit_of normalises the curve,
 * copy_on gives each child's map, compose chains the maps, and reference_leaves places the ends in
 * the pixel frame for check_against. Limit points come from the same maps walked with an explicit
 * stack, pruned to the neighbourhood of the picture, and go to check_points. A separate 700-bit
 * path yields centres and zooms as decimal text, so that they can reach further than a long double
 * resolves. No function keeps state between calls.
 */
#include "zoom_support.h"
#include "zoom_frames.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace zoom_test {

namespace {

using lcplx = std::complex<long double>;

using big = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<700, boost::multiprecision::digit_base_2>>;

// A type of its own because std::complex is only specified for float, double and long double.
struct big_cplx {
    big re, im;
};

big_cplx operator+(const big_cplx& a, const big_cplx& b) { return {a.re + b.re, a.im + b.im}; }
big_cplx operator-(const big_cplx& a, const big_cplx& b) { return {a.re - b.re, a.im - b.im}; }
big_cplx operator*(const big_cplx& a, const big_cplx& b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
big_cplx operator/(const big_cplx& a, const big_cplx& b)
{
    // Division multiplies by the conjugate of b and divides by |b|^2, so b must not be zero.
    const big n = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / n, (a.im * b.re - a.re * b.im) / n};
}

std::string decimal(const big& v)
{
    return v.str(125, std::ios_base::scientific);
}

constexpr long double rounding_clearance = 1e-6L;  // px; the engine's doubles are far closer

// z -> o + f z, or o + f conj(z) when it mirrors.
struct lmap {
    lcplx o, f;
    bool mirrors = false;

    lcplx operator()(lcplx z) const { return o + f * (mirrors ? std::conj(z) : z); }
};

// s after t. When s mirrors, conj(t.o + t.f z) = conj(t.o) + conj(t.f) conj(z), so both parts of t
// are conjugated before s turns them. Two mirrorings cancel, hence the != on the flags.
lmap compose(const lmap& s, const lmap& t)
{
    const auto m = [&s](lcplx z) { return s.mirrors ? std::conj(z) : z; };
    return {s.o + s.f * m(t.o), s.f * m(t.f), s.mirrors != t.mirrors};
}

// A curve as the expansions here take it: the generator on the unit
// segment (its points as given for a plain curve), the flags, and the
// figure whose segments the copies replace.
struct unit_curve {
    std::vector<lcplx> u;
    std::string flags;
    std::vector<lcplx> figure;
};

unit_curve unit_of(const zoom::curve& c)
{
    unit_curve uc;
    for (const zoom::point& q : c.points)
        uc.u.emplace_back(q.x, q.y);
    uc.flags = c.flags;
    // Missing flags count as 'p', so an empty string is plain too. A plain curve keeps its points
    // as they are, even when they do not run from 0 to 1.
    const bool plain = c.initiator.empty() && c.flags.find_first_not_of('p') == std::string::npos;
    // Copies, not references: the loop below overwrites the points, and the figure still needs the
    // original ends. They must differ when the points are normalised, as b - a is the divisor.
    const lcplx a = uc.u.front(), b = uc.u.back();
    if (!plain)
        for (lcplx& z : uc.u)
            z = (z - a) / (b - a);
    // Without an initiator the figure is the one segment between the generator's original ends,
    // and the loop after this adds nothing.
    if (c.initiator.empty())
        uc.figure = {a, b};
    for (const zoom::point& q : c.initiator)
        uc.figure.emplace_back(q.x, q.y);
    return uc;
}

// The copy on generator segment j as a map of the unit segment, and
// whether it runs backwards: plain u_j + h_j z, reversed u_j+1 - h_j z,
// mirrored u_j + h_j conj(z), both u_j+1 - h_j conj(z).
std::pair<lmap, bool> copy_on(const unit_curve& uc, std::size_t j)
{
    // A flag string shorter than the generator leaves the remaining segments plain.
    const char flag = j < uc.flags.size() ? uc.flags[j] : 'p';
    const lcplx h = uc.u[j + 1] - uc.u[j];
    const bool reversed = flag == 'r' || flag == 'b', mirrored = flag == 'm' || flag == 'b';
    // The reversed map sends 0 to u_j+1 and 1 to u_j, so it covers the same segment from its other
    // end.
    return {reversed ? lmap{uc.u[j + 1], -h, mirrored} : lmap{uc.u[j], h, mirrored}, reversed};
}

// Stage `left` below the part t (running backwards when `reversed`),
// leaves in curve order: a reversed part lists its children last to first.
void expand(const unit_curve& uc, const lmap& t, bool reversed, int left, std::vector<lcplx>& ends)
{
    // The map alone does not tell the direction of travel, so a reversed leaf stores t(1) first.
    // Each leaf adds exactly two entries, and callers rely on that pairing.
    if (left == 0) {
        ends.push_back(reversed ? t(1) : t(0));
        ends.push_back(reversed ? t(0) : t(1));
        return;
    }
    const std::size_t n = uc.u.size() - 1;
    for (std::size_t k = 0; k < n; ++k) {
        // Two reversals cancel, as mirrorings do in compose, so the child's direction is the
        // exclusive or of the two flags.
        const auto [s, backwards] = copy_on(uc, reversed ? n - 1 - k : k);
        expand(uc, compose(t, s), reversed != backwards, left - 1, ends);
    }
}

long double read_number(const std::string& text)
{
    return std::strtold(text.c_str(), nullptr);
}

// floor(v) + 0.5 is the half nearest to v: for 3.4999999 it is 3.5, only 1e-7 away, so a tiny
// error could round v to either 3 or 4.
bool clear_of_half(long double v)
{
    return std::fabs(v - (std::floor(v) + 0.5L)) > rounding_clearance;
}

// Halves go up for negative values too: -2.5 gives -2, where std::round would give -3.
int rounded(long double v)
{
    return static_cast<int>(std::floor(v + 0.5L));
}

long double distance_to_segment(long double px, long double py, const leaf_line& s)
{
    const long double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const long double len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment, clamped so that points
    // beyond an end measure to that end. A segment of no length counts as its start point.
    long double t = len2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / len2 : 0;
    t = std::clamp(t, 0.0L, 1.0L);
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

// Pixels within `r` of the segment, in the picture.
template <class Put>
void band_pixels(const leaf_line& s, long double r, int width, int height, Put&& put)
{
    // The segment's box widened by r only narrows the search; the distance test in the loop
    // decides which pixels are put.
    const long double lo_x = std::max(std::min(s.x0, s.x1) - r, -1.0L);
    const long double hi_x = std::min(std::max(s.x0, s.x1) + r, static_cast<long double>(width));
    const long double lo_y = std::max(std::min(s.y0, s.y1) - r, -1.0L);
    const long double hi_y = std::min(std::max(s.y0, s.y1) + r, static_cast<long double>(height));
    for (int y = std::max(0, static_cast<int>(std::ceil(lo_y))); y <= std::min(height - 1, static_cast<int>(std::floor(hi_y))); ++y)
        for (int x = std::max(0, static_cast<int>(std::ceil(lo_x))); x <= std::min(width - 1, static_cast<int>(std::floor(hi_x))); ++x)
            if (distance_to_segment(x, y, s) <= r)
                put(x, y);
}

// Counts the columns (rows, for a line that runs more up than across)
// between the ends of `s`, a pixel in from each, where no pixel within
// 2 of the true line is lit; only where that stretch is in the picture.
void count_gaps(const image& got, const leaf_line& s, leaf_check& r)
{
    const bool across = std::fabs(s.x1 - s.x0) >= std::fabs(s.y1 - s.y0);
    const long double a0 = across ? s.x0 : s.y0, a1 = across ? s.x1 : s.y1;  // along
    const long double b0 = across ? s.y0 : s.x0, b1 = across ? s.y1 : s.x1;  // across it
    const int along_size = across ? got.width : got.height, across_size = across ? got.height : got.width;
    // The longer extent is zero, so the leaf is a single point: it has no columns to check, and
    // the slope below would divide by zero.
    if (a0 == a1)
        return;
    // With ends at 10.3 and 14.8 the stretch is 11.3 to 13.8, so columns 12 and 13 are checked. A
    // leaf less than 2 px long on this axis yields none.
    const long double lo = std::max(std::min(a0, a1) + 1, 0.0L);
    const long double hi = std::min(std::max(a0, a1) - 1, static_cast<long double>(along_size - 1));
    for (long double m = std::ceil(lo); m <= hi; ++m) {
        const int c = rounded(b0 + (m - a0) * (b1 - b0) / (a1 - a0));
        // Keeps the whole search window of c - 2 to c + 2 inside the picture; nearer the edge a
        // missing pixel might just have been cut off.
        if (c < 2 || c > across_size - 3)
            continue;
        bool found = false;
        for (int o = -2; o <= 2 && !found; ++o)
            found = across ? got.lit(static_cast<int>(m), c + o) : got.lit(c + o, static_cast<int>(m));
        if (!found) {
            // The count goes on after the message text has reached its limit.
            ++r.gaps;
            if (r.where.size() < 200)
                r.where += " gap (" + std::to_string(across ? static_cast<int>(m) : c) + "," +
                           std::to_string(across ? c : static_cast<int>(m)) + ")";
        }
    }
}

// The view's rotation, counterclockwise, as a unit complex number in
// curve units (y up), in long double.
lcplx turn_of(const zoom::view& v)
{
    // v.rotate is in degrees: 90 gives i, which turns a point right of the centre to above it.
    return std::polar(1.0L, static_cast<long double>(v.rotate) * (std::numbers::pi_v<long double> / 180));
}

}  // namespace

std::int64_t image::count() const
{
    // Counts bytes equal to 1, whereas lit() accepts any value but zero.
    return std::count(pix.begin(), pix.end(), 1);
}

image drawn(const zoom::curve& c, const zoom::view& v, zoom::stats* st)
{
    image im{v.width, v.height, {}};
    const zoom::stats s = zoom_frames::lit(c, v, im.pix, 0, 1);
    if (st != nullptr)
        *st = s;
    return im;
}

// Compares by index over the shorter of the two, so the result means something only for pictures
// of equal size.
std::int64_t differing(const image& a, const image& b)
{
    std::int64_t n = 0;
    for (std::size_t i = 0; i < a.pix.size() && i < b.pix.size(); ++i)
        n += a.pix[i] != b.pix[i];
    return n;
}

// One-sided: pixels of b far from a go unnoticed, so a full comparison calls it both ways. Places
// outside b count as unlit.
std::string far_pixels(const image& a, const image& b)
{
    std::string out;
    int shown = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.lit(x, y))
                continue;
            bool near = false;
            for (int ny = y - 1; ny <= y + 1 && !near; ++ny)
                for (int nx = x - 1; nx <= x + 1 && !near; ++nx)
                    near = b.lit(nx, ny);
            if (!near && shown++ < 5)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return out;
}

std::string save_pbm(const image& a, const std::string& name)
{
    const std::string path = ::testing::TempDir() + name + ".pbm";
    std::ofstream f(path);
    // In plain PBM a 1 is black, so lit pixels show black on white.
    f << "P1\n" << a.width << " " << a.height << "\n";
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x)
            f << (a.lit(x, y) ? '1' : '0');
        f << '\n';
    }
    return path;
}

std::vector<lcplx> stage_ends(const zoom::curve& c, int depth)
{
    const unit_curve uc = unit_of(c);
    std::vector<lcplx> ends;
    // Every figure segment starts as an unmirrored forward map from the unit segment. Depth 0
    // returns the figure itself; a four-segment generator at depth 3 gives 64 leaves, 128 entries,
    // per figure segment.
    for (std::size_t i = 0; i + 1 < uc.figure.size(); ++i)
        expand(uc, lmap{uc.figure[i], uc.figure[i + 1] - uc.figure[i]}, false, depth, ends);
    return ends;
}

namespace {

// How much a view resizes the curve's frame at zoom 1: to fit it, centred.
long double frame_resized(const zoom::curve& c, const zoom::view& v)
{
    // The smaller ratio makes the whole frame fit: an 80 x 40 view of an 800 x 600 frame gives
    // min(1/10, 1/15) = 1/15.
    return std::min(static_cast<long double>(v.width) / c.frame_width,
                    static_cast<long double>(v.height) / c.frame_height);
}

}  // namespace

std::vector<leaf_line> reference_leaves(const zoom::curve& c, const zoom::view& v)
{
    const std::vector<lcplx> ends = stage_ends(c, v.depth);

    const long double k = read_number(v.zoom) * c.scale * frame_resized(c, v);
    // center_x alone decides whether both coordinates are read from the view or taken from the
    // placement.
    const bool centred = !v.center_x.empty();
    const long double cx = centred ? read_number(v.center_x) : ((c.frame_width - 1) / 2.0L - c.ox) / c.scale;
    const long double cy = centred ? read_number(v.center_y) : (c.oy - (c.frame_height - 1) / 2.0L) / c.scale;
    const long double mx = (v.width - 1) / 2.0L, my = (v.height - 1) / 2.0L;
    const lcplx turn = turn_of(v) * k;
    std::vector<leaf_line> leaves;
    for (std::size_t i = 0; i < ends.size(); i += 2) {
        // The centre is subtracted before scaling and turning, so the rotation is about the middle
        // of the picture. The minus on the imaginary part below turns y up into y down.
        const lcplx a = (ends[i] - lcplx(cx, cy)) * turn, b = (ends[i + 1] - lcplx(cx, cy)) * turn;
        leaves.push_back({mx + a.real(), my - a.imag(), mx + b.real(), my - b.imag()});
    }
    return leaves;
}

leaf_check check_against(const image& got, const std::vector<leaf_line>& leaves)
{
    const int w = got.width, h = got.height;
    std::vector<std::uint8_t> sure(got.pix.size(), 0), allowed(got.pix.size(), 0);
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    // Ends may lie up to a pixel outside, so -0.8 passes and rounds to column -1. That is why the
    // sure branch still tests each pixel against the picture.
    const auto inside_rim = [w, h](long double x, long double y) {
        return x >= -1 + rounding_clearance && x <= w - rounding_clearance && y >= -1 + rounding_clearance &&
               y <= h - rounding_clearance;
    };
    leaf_check r;
    for (const leaf_line& s : leaves) {
        // A sure leaf has only one possible rounding at all four coordinates, so its pixels can be
        // demanded exactly.
        const bool is_sure = clear_of_half(s.x0) && clear_of_half(s.y0) && clear_of_half(s.x1) &&
                             clear_of_half(s.y1) && inside_rim(s.x0, s.y0) && inside_rim(s.x1, s.y1);
        if (is_sure) {
            line_pixels(rounded(s.x0), rounded(s.y0), rounded(s.x1), rounded(s.y1), [&](int x, int y) {
                if (x >= 0 && x < w && y >= 0 && y < h)
                    sure[at(x, y)] = allowed[at(x, y)] = 1;
            });
        } else {
            bool shown = false;
            // 0.5 + 0.7071 = 1.2071 px, plus the clearance. These pixels are permitted but not
            // required, so count_gaps has to catch a leaf that was not drawn at all.
            band_pixels(s, 0.5L + std::sqrt(0.5L) + rounding_clearance, w, h, [&](int x, int y) {
                allowed[at(x, y)] = 1;
                shown = true;
            });
            r.unsure_leaves += shown;
            count_gaps(got, s, r);
        }
    }
    int shown = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = at(x, y);
            r.unsure += allowed[i] && !sure[i];
            // Sure pixels are also marked allowed, so one pixel cannot be both missing and stray.
            const bool bad_missing = sure[i] && !got.pix[i];
            const bool bad_stray = got.pix[i] && !allowed[i];
            r.missing += bad_missing;
            r.stray += bad_stray;
            if ((bad_missing || bad_stray) && shown++ < 5)
                r.where += std::string(bad_missing ? " missing" : " stray") + " (" + std::to_string(x) + "," +
                           std::to_string(y) + ")";
        }
    return r;
}

std::vector<std::pair<long double, long double>> limit_points(const zoom::curve& c, const zoom::view& v)
{
    const unit_curve uc = unit_of(c);
    const std::size_t n = uc.u.size() - 1;
    long double rho = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const lmap s = copy_on(uc, j).first;
        // Needs every |s.f| below 1. For the Koch generator the outer copies give (1/3) / (2/3) =
        // 0.5 and the inner ones 0.25, so rho is 0.5.
        rho = std::max(rho, std::abs(s(0.5L) - 0.5L) / (1 - std::abs(s.f)));
    }
    const long double k = read_number(v.zoom) * c.scale * frame_resized(c, v);
    // Unlike reference_leaves this works out no default centre, so the view must set both
    // coordinates.
    const lcplx centre(read_number(v.center_x), read_number(v.center_y));
    const lcplx mid((v.width - 1) / 2.0L, (v.height - 1) / 2.0L);
    const long double window = std::abs(mid) + 4;  // px, from the middle to beyond a corner
    std::vector<std::pair<long double, long double>> out;
    // Parts in the pixel frame, y up, as maps of the unit part.
    std::vector<lmap> stack;
    const lcplx turn = turn_of(v) * k;
    for (std::size_t i = 0; i + 1 < uc.figure.size(); ++i)
        stack.push_back({(uc.figure[i] - centre) * turn, (uc.figure[i + 1] - uc.figure[i]) * turn});
    while (!stack.empty()) {
        const lmap t = stack.back();
        stack.pop_back();
        const long double r = std::abs(t.f) * rho;
        // The part lies in a disk of radius r about t(1/2). When that disk misses the window about
        // the picture's middle, none of its descendants can come near either, and this pruning
        // keeps deep zooms affordable.
        if (std::abs(t(0.5L)) > r + window)
            continue;
        // No point of the part is further from t(0) than half its length plus the disk's radius.
        // With rho = 0.5 a part is fine enough once its length is 0.5 px.
        if (std::abs(t.f) * (0.5L + rho) <= 0.5L) {
            const lcplx a = t(0.0L);
            out.emplace_back(mid.real() + a.real(), mid.imag() - a.imag());
            continue;
        }
        // Pushed last to first so that child 0 is popped next. The direction flag is dropped,
        // since only the set of points matters here.
        for (std::size_t j = n; j-- > 0;)
            stack.push_back(compose(t, copy_on(uc, j).first));
    }
    return out;
}

point_check check_points(const image& got, const std::vector<std::pair<long double, long double>>& points,
                         int reach, int cover)
{
    const int w = got.width, h = got.height;
    std::vector<std::uint8_t> near_point(got.pix.size(), 0);
    point_check r;
    for (const auto& [x, y] : points) {
        const int px = rounded(x), py = rounded(y);
        // Points outside the picture still permit lit pixels within reach, as the loops are cut to
        // the picture rather than the point skipped.
        for (int ny = std::max(0, py - reach); ny <= std::min(h - 1, py + reach); ++ny)
            for (int nx = std::max(0, px - reach); nx <= std::min(w - 1, px + reach); ++nx)
                near_point[static_cast<std::size_t>(ny * w + nx)] = 1;
        // Comes after the marking on purpose: a point near the edge may excuse a lit pixel but
        // does not demand one.
        if (px < 2 || px > w - 3 || py < 2 || py > h - 3)
            continue;
        bool found = false;
        for (int ny = py - cover; ny <= py + cover && !found; ++ny)
            for (int nx = px - cover; nx <= px + cover && !found; ++nx)
                found = got.lit(nx, ny);
        if (!found && r.uncovered++ < 5)
            r.where += " uncovered (" + std::to_string(px) + "," + std::to_string(py) + ")";
    }
    // The counter stands last in the condition, so it advances only for real strays, and goes on
    // past the five that are named.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (got.lit(x, y) && !near_point[static_cast<std::size_t>(y * w + x)] && r.stray++ < 5)
                r.where += " stray (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return r;
}

std::pair<std::string, std::string> leaf_middle(const zoom::curve& c, int depth, int index)
{
    const std::vector<lcplx> ends = stage_ends(c, depth);
    // Leaf i holds entries 2i and 2i + 1, so index must be below the number of leaves at this
    // depth.
    const lcplx m = (ends[2 * static_cast<std::size_t>(index)] + ends[2 * static_cast<std::size_t>(index) + 1]) / 2.0L;
    char x[64], y[64];
    std::snprintf(x, sizeof x, "%.25Lg", m.real());
    std::snprintf(y, sizeof y, "%.25Lg", m.imag());
    return {x, y};
}

similarity_centre centre_of(const zoom::curve& c, int i, int j)
{
    // Doubles convert to 700 bits exactly, so the result belongs to the very generator the engine
    // is given. Flags and initiator play no part: both maps are plain copies.
    const auto g = [&c](int n) { return big_cplx{big(c.points[n].x), big(c.points[n].y)}; };
    const big_cplx hi = g(i + 1) - g(i), hj = g(j + 1) - g(j);
    const big_cplx o = g(i) + hi * g(j), f = hi * hj;
    // For points 0, 0.5+0.5i, 1 with i = 0 and j = 1: o = 0.5i and f = 0.5, so p = i and lambda =
    // 2. f must be neither 0 nor 1.
    const big_cplx p = o / (big_cplx{1, 0} - f);
    return {decimal(p.re), decimal(p.im), decimal(1 / sqrt(f.re * f.re + f.im * f.im))};
}

std::pair<std::string, std::string> part_start(const zoom::curve& c, const std::vector<int>& address)
{
    const auto g = [&c](std::size_t n) { return big_cplx{big(c.points[n].x), big(c.points[n].y)}; };
    big_cplx a = g(0), d = g(c.points.size() - 1) - g(0);
    for (const int i : address) {
        const auto n = static_cast<std::size_t>(i);
        // a has to move before d shrinks, as the child's offset is measured in the parent's d.
        // With points 0, 0.5+0.5i, 1, address {1, 1} goes from 0 to 0.5+0.5i to 1+0.5i; an empty
        // address returns the first point.
        a = a + g(n) * d;
        d = (g(n + 1) - g(n)) * d;
    }
    return {decimal(a.re), decimal(a.im)};
}

std::string times(const std::string& a, const std::string& b)
{
    return decimal(big(a) * big(b));
}

std::string moved(const std::string& x, double pixels, double k)
{
    // Divides and adds in 700 bits: one pixel at k = 1e30 moves 0.5 by 1e-30, which a sum in
    // doubles would lose.
    return decimal(big(x) + big(pixels) / big(k));
}

}  // namespace zoom_test
