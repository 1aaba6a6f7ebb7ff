// The view engine's descent. Parts larger than `fine_px` pixels are
// carried in fixed point, curve units scaled by 2^-scale_exp, from the
// base segment down, both ends of every part worked out from the
// generator's own points; each part that reaches the view's scale is
// taken over into doubles in the view's pixel frame and expanded there.
// A part is cut as soon as its disk misses the picture. The sink gets
// the drawn parts: line() for any segment, inside() for one at most a
// pixel long wholly inside the picture. No failures: the plan is
// checked, and the work bound ends a descent with stats.complete false.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "zoom/band.h"
#include "zoom/plan.h"
#include "zoom/plot.h"
#include "zoom/t_frame.h"

namespace zoom {

// A part in the view's pixel frame: y down, so the generator acts
// conjugated. a is the start, d the vector to the end.
struct fine_part {
    cplx a, d;
    int left;   // stages still to expand; -1 in pixel mode
    int o;      // orientation (curve/copies.h)
    double t0, tw;  // its interval of the curve's parameter t
};

// A part in fixed point, with its pixel-frame values for the cut test.
struct coarse_part {
    fixed ax, ay, dx, dy;
    cplx a, d;  // pixel frame, rounded
    int left;
    int o;
    double t0 = 0, tw = 1;
    fixed t0x, twx;  // t0 and tw in fixed point, for exact_t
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

// A sink with `coloured` true gets each drawn part's t, the middle of
// its interval, as a last argument; the intervals are worked out only
// for such a sink.
template <class Sink>
class descent {
public:
    // A descent of the rows `rows` (all of them when left out), its
    // work counted into `shared` as well when a frame has several bands.
    descent(const plan& p, Sink& sink, std::int64_t max_parts, band rows = {},
            shared_budget* shared = nullptr, const t_frame& tf = {})
        : p_(p), sink_(sink), max_parts_(max_parts), shared_(shared), tf_(tf)
    {
        for (int o = 0; o < 4; ++o) {
            for (const cplx& q : p.g[o])
                gc_[o].push_back(std::conj(q));
            for (std::size_t i = 0; i + 1 < p.g[o].size(); ++i)
                hc_[o].push_back(std::conj(p.g[o][i + 1] - p.g[o][i]));
            cc_[o] = std::conj(p.center[o]);
        }
        n_ = hc_[0].size();
        xmax_ = p.width - 0.5;
        ytop_ = rows.bottom > 0 ? rows.top - 0.5 : -0.5;
        ymax_ = (rows.bottom > 0 ? rows.bottom : p.height) - 0.5;
        if (p.depth == depth_pixel) {
            const double l2 = p.bound.limit * p.bound.limit;
            leaf2_ = p.leaf_radius * p.leaf_radius / l2;
            // Recursion only as deep as a few hundred levels: parts at
            // most 64 pixels across, with enough contraction to come
            // down to limit_part_settled.
            const double levels = std::log(128.0 / limit_part_settled) / -std::log(p.bound.ratio);
            inside_len2_ = levels <= 300 ? 64.0 * 64.0 / l2 : 0;
        }
    }

    stats run()
    {
        double t = 0;
        for (std::size_t i = 0; i + 1 < p_.figure.size() && st_.complete; ++i) {
            run_segment(p_.figure[i], p_.figure[i + 1], t, p_.figure_share[i]);
            t += p_.figure_share[i];
        }
        return st_;
    }

    // A sink with split(part, level) is handed the parts whose length is
    // at most `px` pixels, in curve order, in place of their expansion:
    // each is expanded on its own by run_part. A longer part is not taken
    // the short way below (inside()), which would expand it here, on one
    // thread, and hand on none of its parts.
    void split_at(double px)
    {
        split_len2_ = px * px;
        inside_len2_ = std::min(inside_len2_, split_len2_);
    }

    // Makes this descent the second of a limit picture's two. The first
    // draws each part half a pixel across as its chord: a cheap picture
    // whose every pixel the curve meets, but which misses pixels that
    // the curve enters between a chord's ends. This one lights those: it
    // skips any part a few pixels across whose pixels are all lit, and
    // splits the others down to the pixels they meet (plot.h,
    // limit_part). Most of a plane-filling curve's region is lit by the
    // first descent, so the second enters little of it.
    void fill_holes()
    {
        filling_ = true;
        lit_check_len2_ = lit_check_px * lit_check_px / (p_.bound.limit * p_.bound.limit);
    }

    // The expansion of one part handed on by split(), as run() would
    // have expanded it there.
    stats run_part(const fine_part& part, int level)
    {
        fine(part, level);
        return st_;
    }

    // The t, in fixed point, of the start of the first part in curve
    // order that comes to the fine levels: a t that the picture shows,
    // the same for every band. Only the coarse levels are walked.
    fixed first_fine_t()
    {
        probing_ = true;
        run();
        return probed_;
    }

    // Parts visited and not yet added to the shared budget.
    std::int64_t unspent() const { return st_.parts - spent_; }

private:
    const plan& p_;
    Sink& sink_;
    std::int64_t max_parts_;
    shared_budget* shared_;
    t_frame tf_;
    bool probing_ = false;  // first_fine_t: stop at the first fine part,
    fixed probed_;          // and its t here
    std::int64_t spent_ = 0;  // parts already added to shared_
    std::array<std::vector<cplx>, 4> gc_, hc_;  // each orientation's conjugated points and segments
    std::array<cplx, 4> cc_;                     // and its conjugated disk centre
    std::size_t n_;                              // generator segments
    double xmax_, ytop_, ymax_;  // the rows' edges: ytop_ .. ymax_
    stats st_;
    double leaf2_ = 0;        // pixel mode: a part this short (squared) is drawn
    double inside_len2_ = 0;  // and one this short, inside the picture, recursed into
    double split_len2_ = -1;   // a part this short (squared) is handed to the sink's split()
    bool filling_ = false;      // the second descent of a limit picture (fill_holes)
    double lit_check_len2_ = 0;  // and the longest part (squared) whose pixels it looks at
    // The largest disk radius, pixels, whose pixels are looked at: a box
    // of at most 9 x 9 pixels, far cheaper to read than the parts below.
    static constexpr double lit_check_px = 4;

    double reach(int left) const
    {
        if (left < 0)
            return p_.bound.limit;
        const double r = p_.bound.radius[static_cast<std::size_t>(left)];
        return p_.bound.limit > 0 ? std::min(r, p_.bound.limit) : r;
    }

    // A segment of the figure, from s to e: both ends as fixed values,
    // exact for points down to 2^-380 of the curve's extent, which only
    // tinier ones lose bits of.
    void run_segment(cplx s, cplx e, double t0, double tw)
    {
        coarse_part root;
        root.ax = to_fixed(std::ldexp(s.real(), -p_.scale_exp));
        root.ay = to_fixed(std::ldexp(s.imag(), -p_.scale_exp));
        root.dx = to_fixed(std::ldexp(e.real(), -p_.scale_exp)) - root.ax;
        root.dy = to_fixed(std::ldexp(e.imag(), -p_.scale_exp)) - root.ay;
        root.left = p_.depth;
        root.o = 0;
        root.t0 = t0;
        root.tw = tw;
        root.t0x = to_fixed(t0);
        root.twx = to_fixed(tw);
        settle(root);
        if (!visible(root.a, root.d, root.left, 0, slack(root.a, root.d, 0, 1)))
            return;
        if (std::abs(root.d) * reach(root.left) <= fine_px)
            to_fine(root, 0);
        else
            coarse(root);
    }

    // The work bound, or a sink that has had enough (halted()), ends the
    // descent, incomplete.
    bool over_budget()
    {
        if ((max_parts_ > 0 && (st_.parts >= max_parts_ || (shared_ && st_.parts - spent_ >= shared_budget::budget_step &&
                                                             !spend_shared()))) ||
            sink_.halted()) {
            st_.complete = false;
            return true;
        }
        return false;
    }

    bool spend_shared()
    {
        const std::int64_t n = st_.parts - spent_;
        spent_ = st_.parts;
        return shared_->spend(n);
    }

    // Pixel-frame values of a fixed part, to double precision: the one
    // place where curve units become pixels, so that the view's rotation
    // turns them here and every child below, worked out from a and d,
    // turns with them.
    void settle(coarse_part& q) const
    {
        q.a = p_.mid + to_pixel_frame(p_, to_double(q.ax - p_.cx), to_double(q.ay - p_.cy), p_.unit_px);
        q.d = to_pixel_frame(p_, to_double(q.dx), to_double(q.dy), p_.unit_px);
    }

    // How far the pixel-frame values of a child at a + g d, worked out
    // from rounded a and d, can be off: far below a pixel once the parts
    // are fine, a margin against the doubles' relative error while they
    // are coarse.
    double slack(cplx a, cplx d, int o, double g) const
    {
        return 1e-9 * (std::abs(a - p_.mid) + std::abs(d) * (g + std::abs(cc_[o]) + 1));
    }

    // Whether the disk of part a -> a + d, `left` stages deep, of
    // orientation o, can touch the picture. `slack` covers the rounding
    // of a and d.
    bool visible(cplx a, cplx d, int left, int o, double slack) const
    {
        const cplx centre = a + cc_[o] * d;
        const double r = std::abs(d) * reach(left) * (1 + 1e-9) + 1 + slack;
        const double nx = std::clamp(centre.real(), -0.5, xmax_);
        const double ny = std::clamp(centre.imag(), ytop_, ymax_);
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
            if (f.next == n_) {
                stack.pop_back();
                continue;
            }
            const std::size_t i = f.next++;
            const coarse_part& q = f.part;
            const int left = q.left < 0 ? -1 : q.left - 1;
            const int o = p_.child[q.o][i];
            const cplx a = q.a + gc_[q.o][i] * q.d, d = hc_[q.o][i] * q.d;
            if (!visible(a, d, left, o, slack(q.a, q.d, o, std::abs(gc_[q.o][i]))))
                continue;
            const coarse_part c = child(q, i, left);
            const int level = static_cast<int>(stack.size());
            st_.deepest = std::max(st_.deepest, level);
            if (std::abs(c.d) * (std::abs(cc_[o]) + reach(left)) <= fine_px) {
                to_fine(c, level);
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
        const std::vector<cplx>& g = p_.g[q.o];
        const fixed_point s = point_of(q, g[i]), e = point_of(q, g[i + 1]);
        coarse_part c;
        c.ax = s.x;
        c.ay = s.y;
        c.dx = e.x - s.x;
        c.dy = e.y - s.y;
        c.left = left;
        c.o = p_.child[q.o][i];
        if constexpr (Sink::coloured) {
            c.t0 = q.t0 + p_.offset[q.o][i] * q.tw;
            c.tw = p_.share[q.o][i] * q.tw;
            if (tf_.exact) {
                c.t0x = q.t0x + q.twx * p_.offset[q.o][i];
                c.twx = q.twx * p_.share[q.o][i];
            }
        }
        settle(c);
        return c;
    }

    // What the fine levels take for a point of t held in fixed point.
    double fine_t_of(const fixed& t) const
    {
        return tf_.span ? to_double(t - tf_.origin) : fraction_of_product(t, tf_.cycles);
    }

    // A coarse part handed to the fine levels, with its interval of t as
    // t_frame says.
    void to_fine(const coarse_part& c, int level)
    {
        if (probing_) {
            probed_ = c.t0x;
            st_.complete = false;  // found: the walk ends here
            return;
        }
        if (!Sink::coloured || !tf_.exact)
            fine(fine_part{c.a, c.d, c.left, c.o, c.t0, c.tw}, level);
        else
            fine(fine_part{c.a, c.d, c.left, c.o, fine_t_of(c.t0x), tf_.span ? c.tw : c.tw * tf_.cycles}, level);
    }

    // The fine levels (zoom/descent_fine.h): a part expanded in the
    // pixel frame, in doubles, depth first, children in curve order.
    struct fine_item {
        double ax, ay, dx, dy;
        int left, level, o;
        double t0, tw;
    };
    void fine(const fine_part& top, int level);
    // Part of fine()'s loop, as it was written there: GCC would call it
    // for a coloured sink.
    [[gnu::always_inline]] void push_children(const fine_item& q, std::vector<fine_item>& stack);
    bool wholly_inside(double ox, double oy, double r) const;
    bool limit_leaf_done(double ax, double ay, double dx, double dy, int o, double t0, double tw);
    bool lit_below(double ax, double ay, double dx, double dy, int o, double len2) const;
    void inside(double ax, double ay, double dx, double dy, int level, int o, double t0, double tw);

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
        const double mid = !Sink::coloured || !tf_.exact ? q.t0 + q.tw / 2 : fine_t_of(q.t0x + q.twx * 0.5);
        line(n.a + s0 * dir, n.a + s1 * dir, mid);
    }

    void line(cplx from, cplx to, double t)
    {
        if constexpr (Sink::coloured)
            sink_.line(from.real(), from.imag(), to.real(), to.imag(), t);
        else
            sink_.line(from.real(), from.imag(), to.real(), to.imag());
    }
};

}  // namespace zoom

// The definitions of the fine levels, declared above.
#include "zoom/descent_fine.h"
