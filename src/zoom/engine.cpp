// The view engine's descent. Parts larger than `fine_px` pixels are
// carried in fixed point, curve units scaled by 2^-scale_exp, from the
// base segment down, both ends of every part worked out from the
// generator's own points; each part that reaches the view's scale is
// taken over into doubles in the view's pixel frame and expanded there.
// A part is cut as soon as its disk misses the picture.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "curve/raster.h"
#include "zoom/bound.h"
#include "zoom/decimal.h"
#include "zoom/view.h"

namespace zoom {

namespace {

constexpr double fine_px = 1e6;          // parts this size and smaller go to doubles

// Everything a descent needs, worked out once per view.
struct plan {
    std::vector<cplx> g;      // generator points, curve units, y up
    disk_bound bound;
    int depth = depth_pixel;
    int width = 0, height = 0;
    double k = 0;             // pixels per curve unit
    int scale_exp = 0;        // fixed values are curve units times 2^-scale_exp
    double unit_px = 0;       // pixels per fixed unit: k * 2^scale_exp
    fixed cx, cy;             // the centre, scaled
    cplx mid;                 // the picture's middle, pixels
};

// The caller's text as a message quotes it: its first 40 characters,
// control characters written \xHH so that the message stays one line.
std::string quoted(const std::string& text)
{
    std::string q = "'";
    for (const char c : text.substr(0, 40)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            q += hex;
        } else {
            q += c;
        }
    }
    return q + (text.size() > 40 ? "...'" : "'");
}

std::string checked_size(int w, int h)
{
    if (w < 1 || w > size_max || h < 1 || h > size_max)
        return "size: " + std::to_string(w) + "x" + std::to_string(h) + " is not within 1.." + std::to_string(size_max) + " each way";
    return "";
}

std::string read_coordinate(const std::string& text, const char* name, decimal& d)
{
    const std::string why = read_decimal(text, d);
    if (!why.empty())
        return std::string("center: ") + name + " " + quoted(text) + " " + why;
    return "";
}

// Why the curve or the view's depth cannot be drawn, or "".
std::string checked_curve(const curve& c, const view& v)
{
    if (const auto n = static_cast<int>(c.points.size()); n < points_min || n > points_max)
        return "a generator needs " + std::to_string(points_min) + " to " + std::to_string(points_max) +
               " points; got " + std::to_string(n);
    for (const point& q : c.points)
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return "the generator's points must be finite numbers";
    if (!(std::isfinite(c.scale) && c.scale > 0 && std::isfinite(c.ox) && std::isfinite(c.oy)))
        return "the curve's placement is not a finite positive scale and origin";
    if (c.points.front().x == c.points.back().x && c.points.front().y == c.points.back().y)
        return "the generator's first and last points coincide: the base segment has no length";
    if (v.depth != depth_pixel && (v.depth < 0 || v.depth > depth_max))
        return "depth: " + std::to_string(v.depth) + " is not within 0.." + std::to_string(depth_max);
    return "";
}

// The zoom text as a double within zoom_min .. zoom_max, or why not.
std::string read_zoom(const std::string& text, double& zoom)
{
    decimal z;
    if (const std::string why = read_decimal(text, z); !why.empty())
        return "zoom: " + quoted(text) + " " + why + "; a zoom is within " + zoom_min_text + ".." + zoom_max_text;
    if (z.neg || z.digits.empty() || magnitude10(z) < -3.5)
        return "zoom: " + quoted(text) + " is not within " + zoom_min_text + ".." + zoom_max_text;
    zoom = magnitude10(z) > 121 ? HUGE_VAL : to_double(z);
    if (zoom < zoom_min)
        return "zoom: " + quoted(text) + " is not within " + zoom_min_text + ".." + zoom_max_text;
    if (!(zoom <= zoom_max))
        return "zoom: " + quoted(text) + " is beyond the largest zoom, " + zoom_max_text;
    return "";
}

// The view's centre, scaled into the fixed point.
std::string place_centre(const decimal& dx, const decimal& dy, plan& p)
{
    if (!to_fixed(dx, p.scale_exp, p.cx) || !to_fixed(dy, p.scale_exp, p.cy))
        return "center: too far from the curve";
    return "";
}

// The default centre: the curve point at the middle of the 800 x 600
// picture at zoom 1.
std::string place_default_centre(const curve& c, plan& p)
{
    const double x = std::ldexp((399.5 - c.ox) / c.scale, -p.scale_exp);
    const double y = std::ldexp((c.oy - 299.5) / c.scale, -p.scale_exp);
    if (!(std::fabs(x) < 1e20 && std::fabs(y) < 1e20))
        return "the placement puts the picture's middle too far from the curve";
    p.cx = to_fixed(x);
    p.cy = to_fixed(y);
    return "";
}

std::string make_plan(const curve& c, const view& v, plan& p)
{
    if (std::string why = checked_size(v.width, v.height); !why.empty())
        return why;
    if (std::string why = checked_curve(c, v); !why.empty())
        return why;
    double zoom = 0;
    if (std::string why = read_zoom(v.zoom, zoom); !why.empty())
        return why;

    decimal dx, dy;
    const bool centred = !v.center_x.empty() || !v.center_y.empty();
    if (centred) {
        if (std::string why = read_coordinate(v.center_x, "x", dx); !why.empty())
            return why;
        if (std::string why = read_coordinate(v.center_y, "y", dy); !why.empty())
            return why;
    }

    p.g.clear();
    for (const point& q : c.points)
        p.g.emplace_back(q.x, q.y);
    p.depth = v.depth;
    p.bound = bound_of(p.g, v.depth == depth_pixel ? 0 : v.depth);
    if (v.depth == depth_pixel && p.bound.limit == 0)
        return "the generator does not contract (segment " + std::to_string(p.bound.longest + 1) +
               " is as long as the base segment or longer), so the curve has no limit to draw "
               "down to the pixel; choose a finite depth";
    const double reach = v.depth == depth_pixel ? p.bound.limit : p.bound.radius.back();
    const cplx a0 = p.g.front(), d0 = p.g.back() - p.g.front();
    const double extent = std::abs(a0) + std::abs(d0) * (std::abs(p.bound.center) + reach);
    if (!std::isfinite(extent) || extent > 1e300 || extent < 1e-300)
        return "the curve's coordinates overflow at this depth; choose a smaller one";

    p.width = v.width;
    p.height = v.height;
    p.k = zoom * c.scale * std::min(v.width / 800.0, v.height / 600.0);
    std::frexp(extent, &p.scale_exp);  // extent < 2^scale_exp
    p.unit_px = std::ldexp(p.k, p.scale_exp);
    if (!std::isfinite(p.unit_px) || !std::isfinite(p.k))
        return "zoom: " + quoted(v.zoom) + " is beyond the largest zoom for this curve";
    // The rounding of thousands of fixed-point levels, a few dozen units
    // in the last place each, must stay far below a pixel: a child's ends
    // are truncated twice each, and its d, their difference, carries its
    // parent's error times the step, some 4 / (1 - ratio) units in all.
    if (std::ldexp(p.unit_px, -fixed_fraction_bits) * 1e5 > 1e-3)
        return "zoom: " + quoted(v.zoom) + " is beyond the largest zoom for this curve";
    p.mid = cplx((v.width - 1) / 2.0, (v.height - 1) / 2.0);
    return centred ? place_centre(dx, dy, p) : place_default_centre(c, p);
}

// A part in the view's pixel frame: y down, so the generator acts
// conjugated. a is the start, d the vector to the end.
struct fine_part {
    cplx a, d;
    int left;   // stages still to expand; -1 in pixel mode
};

// A part in fixed point, with its pixel-frame values for the cut test.
struct coarse_part {
    fixed ax, ay, dx, dy;
    cplx a, d;  // pixel frame, rounded
    int left;
};

// A point in fixed point.
struct fixed_point {
    fixed x, y;
};

// The point a + z d of a fixed part, for a generator point z. Each
// product is truncated; z = 0 and z = 1 give a and a + d exactly.
fixed_point point_of(const coarse_part& q, cplx z)
{
    return {q.ax + q.dx * z.real() - q.dy * z.imag(), q.ay + q.dy * z.real() + q.dx * z.imag()};
}

// The picture being drawn, counting what it lights.
struct canvas {
    std::vector<std::uint8_t>& pic;
    int w;
    std::int64_t lit = 0;

    void light(int x, int y)
    {
        std::uint8_t& px = pic[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        lit += px == 0;
        px = 1;
    }
};

template <class Sink>
class descent {
public:
    descent(const plan& p, Sink& sink, std::int64_t max_parts)
        : p_(p), sink_(sink), max_parts_(max_parts)
    {
        for (const cplx& q : p.g)
            gc_.push_back(std::conj(q));
        for (std::size_t i = 0; i + 1 < p.g.size(); ++i)
            hc_.push_back(std::conj(p.g[i + 1] - p.g[i]));
        cc_ = std::conj(p.bound.center);
        xmax_ = p.width - 0.5;
        ymax_ = p.height - 0.5;
        if (p.depth == depth_pixel) {
            const double l2 = p.bound.limit * p.bound.limit;
            leaf2_ = 0.25 / l2;
            // Recursion only as deep as a few hundred levels: parts at
            // most 64 pixels across, with enough contraction.
            const double levels = std::log(128.0) / -std::log(p.bound.ratio);
            inside_len2_ = levels <= 300 ? 64.0 * 64.0 / l2 : 0;
        }
    }

    stats run()
    {
        // The base segment, from the first generator point to the last,
        // both as fixed values: exact for points down to 2^-380 of the
        // curve's extent, which only tinier ones lose bits of.
        coarse_part root;
        root.ax = to_fixed(std::ldexp(p_.g.front().real(), -p_.scale_exp));
        root.ay = to_fixed(std::ldexp(p_.g.front().imag(), -p_.scale_exp));
        root.dx = to_fixed(std::ldexp(p_.g.back().real(), -p_.scale_exp)) - root.ax;
        root.dy = to_fixed(std::ldexp(p_.g.back().imag(), -p_.scale_exp)) - root.ay;
        root.left = p_.depth;
        settle(root);
        if (!visible(root.a, root.d, root.left, slack(root.a, root.d, 1)))
            return st_;
        if (std::abs(root.d) * reach(root.left) <= fine_px)
            fine(fine_part{root.a, root.d, root.left}, 0);
        else
            coarse(root);
        return st_;
    }

private:
    const plan& p_;
    Sink& sink_;
    std::int64_t max_parts_;
    std::vector<cplx> gc_, hc_;  // conjugated points and segments
    cplx cc_;
    double xmax_, ymax_;
    stats st_;
    double leaf2_ = 0;        // pixel mode: a part this short (squared) is drawn
    double inside_len2_ = 0;  // and one this short, inside the picture, recursed into

    double reach(int left) const
    {
        if (left < 0)
            return p_.bound.limit;
        const double r = p_.bound.radius[static_cast<std::size_t>(left)];
        return p_.bound.limit > 0 ? std::min(r, p_.bound.limit) : r;
    }

    bool over_budget()
    {
        if (max_parts_ > 0 && st_.parts >= max_parts_) {
            st_.complete = false;
            return true;
        }
        return false;
    }

    // Pixel-frame values of a fixed part, to double precision.
    void settle(coarse_part& q) const
    {
        q.a = p_.mid + cplx(to_double(q.ax - p_.cx), -to_double(q.ay - p_.cy)) * p_.unit_px;
        q.d = cplx(to_double(q.dx), -to_double(q.dy)) * p_.unit_px;
    }

    // How far the pixel-frame values of a child at a + g d, worked out
    // from rounded a and d, can be off: far below a pixel once the parts
    // are fine, a margin against the doubles' relative error while they
    // are coarse.
    double slack(cplx a, cplx d, double g) const
    {
        return 1e-9 * (std::abs(a - p_.mid) + std::abs(d) * (g + std::abs(cc_) + 1));
    }

    // Whether the disk of part a -> a + d, `left` stages deep, can touch
    // the picture. `slack` covers the rounding of a and d.
    bool visible(cplx a, cplx d, int left, double slack = 0) const
    {
        const cplx centre = a + cc_ * d;
        const double r = std::abs(d) * reach(left) * (1 + 1e-9) + 1 + slack;
        const double nx = std::clamp(centre.real(), -0.5, xmax_);
        const double ny = std::clamp(centre.imag(), -0.5, ymax_);
        const double ex = centre.real() - nx, ey = centre.imag() - ny;
        return ex * ex + ey * ey <= r * r;
    }

    void coarse(const coarse_part& root)
    {
        struct frame {
            coarse_part part;
            std::size_t next;
        };
        std::vector<frame> stack{{root, 0}};
        ++st_.parts;
        while (!stack.empty()) {
            if (over_budget())
                return;
            frame& f = stack.back();
            if (f.part.left == 0) {
                long_line(f.part);
                stack.pop_back();
                continue;
            }
            if (f.next == hc_.size()) {
                stack.pop_back();
                continue;
            }
            const std::size_t i = f.next++;
            const coarse_part& q = f.part;
            const int left = q.left < 0 ? -1 : q.left - 1;
            const cplx a = q.a + gc_[i] * q.d, d = hc_[i] * q.d;
            if (!visible(a, d, left, slack(q.a, q.d, std::abs(gc_[i]))))
                continue;
            const coarse_part c = child(q, i, left);
            const int level = static_cast<int>(stack.size());
            st_.deepest = std::max(st_.deepest, level);
            if (std::abs(c.d) * (std::abs(cc_) + reach(left)) <= fine_px) {
                fine(fine_part{c.a, c.d, c.left}, level);
                if (!st_.complete)
                    return;
            } else {
                ++st_.parts;
                stack.push_back({c, 0});
            }
        }
    }

    // Child i of a fixed part, a + g_i d -> a + g_i+1 d, both ends from
    // the generator's own points: children that meet share that point to
    // the last bit, and the last child ends where its part does (the
    // generator's last point is 1 when it runs from 0 to 1). Its d is the
    // difference of its ends, not d times the step g_i+1 - g_i, which is
    // not always a double: a step rounded to one would expand other maps
    // than the generator's, whose curve lies some 1e-16 of its size away.
    coarse_part child(const coarse_part& q, std::size_t i, int left) const
    {
        const fixed_point s = point_of(q, p_.g[i]), e = point_of(q, p_.g[i + 1]);
        coarse_part c;
        c.ax = s.x;
        c.ay = s.y;
        c.dx = e.x - s.x;
        c.dy = e.y - s.y;
        c.left = left;
        settle(c);
        return c;
    }

    // Expands a part in the pixel frame, depth first, children in curve
    // order. Written out in doubles: this loop is where a frame's time goes.
    //
    // Here a child's d is d times the step h_i = g_i+1 - g_i as a double,
    // within eps = 2^-53 of the true step, relative; the rounding stays
    // far below a pixel. A part comes here at most 2e6 px long (its disk,
    // of radius at least half its length, fits fine_px) and near the
    // picture, so a sum rounds by at most eps times some 3e6 px, 3e-10 px,
    // and far less once parts are small. d gains a relative error of at
    // most 4 eps a level (the step's rounding and the product's), 4 k eps
    // after k levels, when it is at most 2e6 r^k px long (r: the longest
    // step); a part's points k levels down move by |g_i| times that, and
    // the sum over k, 8e6 eps r / (1 - r)^2, is 8e-8 px for r = 0.9 and
    // 9e-6 px for r = 0.99. Neighbouring children meet to within as much:
    // child i ends at a + g_i d + h_i d, child i + 1 starts at a + g_i+1 d,
    // apart by the rounding of h_i and of the sums, some 1e-9 px, and the
    // parts below them move by no more than the above.
    void fine(const fine_part& top, int level)
    {
        struct item {
            double ax, ay, dx, dy;
            int left, level;
        };
        std::vector<item> stack{{top.a.real(), top.a.imag(), top.d.real(), top.d.imag(), top.left, level}};
        const std::size_t n = hc_.size();
        const double cx = p_.bound.center.real(), cy = p_.bound.center.imag();
        const double leaf2 = p_.depth == depth_pixel ? 0.25 / (p_.bound.limit * p_.bound.limit) : 0;
        while (!stack.empty()) {
            if (over_budget())
                return;
            const item q = stack.back();
            stack.pop_back();
            ++st_.parts;
            st_.deepest = std::max(st_.deepest, q.level);
            const double len2 = q.dx * q.dx + q.dy * q.dy;
            if (q.left == 0 || (q.left < 0 && len2 <= leaf2)) {
                sink_.line(q.ax, q.ay, q.ax + q.dx, q.ay + q.dy);
                continue;
            }
            if (q.left < 0 && len2 <= inside_len2_ &&
                wholly_inside(q.ax + cx * q.dx + cy * q.dy, q.ay + cx * q.dy - cy * q.dx, std::sqrt(len2) * p_.bound.limit)) {
                --st_.parts;
                inside(q.ax, q.ay, q.dx, q.dy, q.level);
                if (!st_.complete)
                    return;
                continue;
            }
            const int left = q.left < 0 ? -1 : q.left - 1;
            const double rk = reach(left) * (1 + 1e-9);
            for (std::size_t i = n; i-- > 0;) {
                const double gx = p_.g[i].real(), gy = p_.g[i].imag();
                const double hx = hc_[i].real(), hy = -hc_[i].imag();
                const double ax = q.ax + gx * q.dx + gy * q.dy, ay = q.ay + gx * q.dy - gy * q.dx;
                const double dx = hx * q.dx + hy * q.dy, dy = hx * q.dy - hy * q.dx;
                const double ox = ax + cx * dx + cy * dy, oy = ay + cx * dy - cy * dx;
                const double r = std::sqrt(dx * dx + dy * dy) * rk + 1;
                const double ex = ox - std::clamp(ox, -0.5, xmax_), ey = oy - std::clamp(oy, -0.5, ymax_);
                if (ex * ex + ey * ey <= r * r)
                    stack.push_back({ax, ay, dx, dy, left, q.level + 1});
            }
        }
    }

    // Whether a disk lies inside the picture, clear of its edges: then so
    // does every part below it, and no test is needed down there.
    bool wholly_inside(double ox, double oy, double r) const
    {
        const double m = r + 1e-6;
        return ox - m >= -0.5 && oy - m >= -0.5 && ox + m <= xmax_ && oy + m <= ymax_;
    }

    // Pixel mode below a part that lies wholly inside the picture: plain
    // recursion, nothing to cut.
    void inside(double ax, double ay, double dx, double dy, int level)
    {
        if (max_parts_ > 0 && st_.parts >= max_parts_) {
            st_.complete = false;
            return;
        }
        ++st_.parts;
        st_.deepest = std::max(st_.deepest, level);
        const double len2 = dx * dx + dy * dy;
        if (len2 <= leaf2_) {
            sink_.inside(ax, ay, ax + dx, ay + dy);
            return;
        }
        for (std::size_t i = 0; i < hc_.size() && st_.complete; ++i) {
            const double gx = p_.g[i].real(), gy = p_.g[i].imag();
            const double hx = hc_[i].real(), hy = -hc_[i].imag();
            inside(ax + gx * dx + gy * dy, ay + gx * dy - gy * dx, hx * dx + hy * dy, hx * dy - hy * dx, level + 1);
        }
    }

    // A leaf larger than fine_px: the segment through the point nearest
    // the picture's middle, found in fixed point, cut to the picture.
    void long_line(const coarse_part& q)
    {
        const double len2 = std::norm(q.d);
        const double t = std::clamp(-((q.a.real() - p_.mid.real()) * q.d.real() +
                                      (q.a.imag() - p_.mid.imag()) * q.d.imag()) / len2,
                                    0.0, 1.0);
        coarse_part n;
        n.ax = q.ax + q.dx * t;
        n.ay = q.ay + q.dy * t;
        n.dx = q.dx;
        n.dy = q.dy;
        settle(n);
        const double len = std::sqrt(len2);
        const cplx dir = q.d / len;
        const double room = p_.width + p_.height + 4.0;
        const double s0 = std::max(-t * len, -room), s1 = std::min((1 - t) * len, room);
        line(n.a + s0 * dir, n.a + s1 * dir);
    }

    void line(cplx from, cplx to) { sink_.line(from.real(), from.imag(), to.real(), to.imag()); }
};

// Cuts the line to the box [-1, w] x [-1, h], one pixel beyond the
// picture on each side (Liang-Barsky); false when nothing is left.
bool clip(double w, double h, double& x0, double& y0, double& x1, double& y1)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + 1, w - x0, y0 + 1, h - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t0 > t1)
        return false;
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

int pixel_of(double v)
{
    const double u = v + 0.5;
    const int t = static_cast<int>(u);
    return t > u ? t - 1 : t;  // floor, without a call
}

// Hands a trace's segments on, wherever they are.
struct tracer {
    const segment_sink& f;
    void line(double x0, double y0, double x1, double y1) { f(x0, y0, x1, y1); }
    void inside(double x0, double y0, double x1, double y1) { f(x0, y0, x1, y1); }
};

// Draws segments into the picture with the viewer's line walk between
// their rounded ends.
struct plotter {
    canvas& cv;
    int w, h;

    void line(double x0, double y0, double x1, double y1)
    {
        const bool near = x0 >= -1 && x0 <= w && y0 >= -1 && y0 <= h && x1 >= -1 && x1 <= w && y1 >= -1 && y1 <= h;
        if (!near && !clip(w, h, x0, y0, x1, y1))
            return;
        const int px0 = pixel_of(x0), py0 = pixel_of(y0), px1 = pixel_of(x1), py1 = pixel_of(y1);
        // The line walk clips point by point but expects lines that are
        // not wholly beyond an edge.
        if ((px0 < 0 && px1 < 0) || (py0 < 0 && py1 < 0) || (px0 >= w && px1 >= w) || (py0 >= h && py1 >= h))
            return;
        line_points_within(w - 1, h - 1, px0, py0, px1, py1, [this](int x, int y) { cv.light(x, y); });
    }

    // A segment at most a pixel long inside the picture: its two rounded
    // ends are the whole of its line.
    void inside(double x0, double y0, double x1, double y1)
    {
        cv.light(static_cast<int>(x0 + 0.5), static_cast<int>(y0 + 0.5));
        cv.light(static_cast<int>(x1 + 0.5), static_cast<int>(y1 + 0.5));
    }
};

}  // namespace

std::string check_view(const curve& c, const view& v)
{
    plan p;
    return make_plan(c, v, p);
}


stats trace_view(const curve& c, const view& v, const segment_sink& sink, std::int64_t max_parts)
{
    plan p;
    if (!make_plan(c, v, p).empty())
        return stats{0, 0, 0, false};
    tracer t{sink};
    descent<tracer> d(p, t, max_parts);
    return d.run();
}

stats draw_view(const curve& c, const view& v, std::vector<std::uint8_t>& pic, std::int64_t max_parts)
{
    plan p;
    if (!make_plan(c, v, p).empty()) {
        pic.clear();
        return stats{0, 0, 0, false};
    }
    const int w = p.width, h = p.height;
    pic.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    canvas cv{pic, w};
    plotter pl{cv, w, h};
    descent<plotter> d(p, pl, max_parts);
    stats s = d.run();
    s.lit = cv.lit;
    return s;
}

}  // namespace zoom
