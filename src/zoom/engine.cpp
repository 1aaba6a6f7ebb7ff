// The view engine's entry points: a plan, then one descent into a
// picture or a trace; on several threads, one descent a band of rows of
// a picture, or a trace's small parts expanded side by side and handed
// on in curve order.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "curve/drawing.h"
#include "zoom/band.h"
#include "zoom/descent.h"
#include "zoom/in_order.h"
#include "zoom/plan.h"
#include "zoom/plot.h"
#include "zoom/view.h"

namespace zoom {

namespace {

// Bands a thread: more bands than threads share out the uneven work of a
// frame; each band adds the parts near its edges, visited twice.
constexpr int bands_per_thread = 4;

// A trace on several threads expands parts this long (pixels) and
// shorter side by side.
constexpr double trace_split_px = 32;

int threads_of(int threads)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a WebAssembly build without threads: the page's workers split a frame
#endif
    if (threads > 0)
        return threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

std::size_t row_bytes(const plan& p, int bytes_per_pixel)
{
    return static_cast<std::size_t>(p.width) * static_cast<std::size_t>(bytes_per_pixel);
}

// A part split off a descent, for another descent to expand: for a
// trace, with the number of segments ahead of it.
struct split_part {
    fine_part part;
    int level;
    std::size_t after = 0;
};

// Draws rows `rows` of a checked plan into the canvas that canvas_at(top)
// makes for the rows from `top` on, already cleared: the whole descent,
// or the expansion of the parts `tops`.
template <class Canvas, class Make>
stats draw_rows(const plan& p, band rows, const Make& canvas_at, std::int64_t max_parts, shared_budget* shared,
                const t_frame& tf, const std::vector<split_part>* tops = nullptr)
{
    Canvas cv = canvas_at(rows.top);
    plotter<Canvas> pl{cv, p.width, p.height, rows.top, rows.bottom};
    const auto run = [&](bool fill, std::int64_t bound) {
        descent<plotter<Canvas>> d(p, pl, bound, rows, shared, tf);
        if (fill)
            d.fill_holes();
        stats s;
        if (tops == nullptr)
            s = d.run();
        for (std::size_t i = 0; tops != nullptr && i < tops->size() && s.complete; ++i)
            s = d.run_part((*tops)[i].part, (*tops)[i].level);
        if (shared != nullptr && max_parts > 0)
            shared->spend(d.unspent());
        return s;
    };
    stats s = run(false, max_parts);
    // A limit picture takes a second descent for what the chords missed.
    if (p.depth == depth_pixel && p.fill_holes && s.complete && (max_parts <= 0 || s.parts < max_parts)) {
        const stats filled = run(true, max_parts > 0 ? max_parts - s.parts : 0);
        s.parts += filled.parts;
        s.deepest = std::max(s.deepest, filled.deepest);
        s.complete = filled.complete;
    }
    s.lit = cv.lit;
    return s;
}

// The frame's stats from its bands'.
stats sum_of(const std::vector<stats>& bands, std::int64_t max_parts)
{
    stats all;
    for (const stats& s : bands) {
        all.parts += s.parts;
        all.lit += s.lit;
        all.deepest = std::max(all.deepest, s.deepest);
        all.complete = all.complete && s.complete;
    }
    if (max_parts > 0 && all.parts > max_parts)
        all.complete = false;
    return all;
}

// The plotter of the first pass of a picture on several threads: it draws
// the long lines of the coarse levels and hands on the parts that come
// to the doubles.
template <class Canvas>
struct splitting_plotter : plotter<Canvas> {
    std::vector<split_part>& parts;
    void split(const fine_part& q, int level) { parts.push_back({q, level}); }
};

// Draws a checked plan into the canvases that canvas_at(top) makes for
// the rows from `top` on, already cleared: the whole picture on one
// thread; or on `threads` threads, the coarse levels once (in fixed
// point, the costly ones deep down) on the calling thread, then the
// parts they hand to the doubles expanded in bands of rows handed out in
// turn.
template <class Canvas, class Make>
stats draw_plan(const plan& p, const Make& canvas_at, std::int64_t max_parts, int threads, const t_frame& tf)
{
    threads = std::min(threads_of(threads), p.height);
    if (threads == 1)
        return draw_rows<Canvas>(p, band{0, p.height}, canvas_at, max_parts, nullptr, tf);
    const int count = std::min(p.height, threads * bands_per_thread);
    std::vector<stats> results(static_cast<std::size_t>(count) + 1);
    shared_budget budget(max_parts);
    std::vector<split_part> tops;
    {
        Canvas cv = canvas_at(0);
        splitting_plotter<Canvas> first{{cv, p.width, p.height, 0, p.height}, tops};
        descent<splitting_plotter<Canvas>> d(p, first, max_parts, {}, &budget, tf);
        d.split_at(HUGE_VAL);
        results.back() = d.run();
        results.back().lit = cv.lit;
        if (max_parts > 0)
            budget.spend(d.unspent());
    }
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int b = next++; b < count; b = next++) {
            if (budget.passed()) {
                results[static_cast<std::size_t>(b)].complete = false;
                continue;
            }
            const band rows{p.height * b / count, p.height * (b + 1) / count};
            results[static_cast<std::size_t>(b)] = draw_rows<Canvas>(p, rows, canvas_at, max_parts, &budget, tf, &tops);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& h : helpers)
        h.join();
    return sum_of(results, max_parts);
}

struct segment {
    double x0, y0, x1, y1, t;
};

// A trace's segments, kept until their turn, and added to the count of
// the trace's segments every budget_step: once that count is beyond its
// bound, every descent of the trace stops, at its next addition at the
// latest, so that what is kept stays near the bound.
template <bool WithT>
struct collector {
    static constexpr bool coloured = WithT;
    std::vector<segment>& out;
    const std::atomic<bool>* stop;
    shared_budget& traced;
    std::size_t counted = 0;  // out's segments added to `traced`
    bool over = false;        // an addition found the count beyond its bound

    bool halted() const { return over || traced.passed() || (stop && stop->load(std::memory_order_relaxed)); }
    void line(double x0, double y0, double x1, double y1, double t = 0)
    {
        out.push_back({x0, y0, x1, y1, t});
        if (out.size() - counted >= shared_budget::budget_step)
            count();
    }
    void inside(double x0, double y0, double x1, double y1, double t = 0) { line(x0, y0, x1, y1, t); }
    bool limit_part(const limit_leaf& q, double t = 0)
    {
        line(q.ax, q.ay, q.bx, q.by, t);
        return true;
    }
    void count()
    {
        over = !traced.spend(static_cast<std::int64_t>(out.size() - counted)) || over;
        counted = out.size();
    }
};

// The first pass of a trace on several threads: the segments of the
// parts above the split and the parts split off, in curve order.
template <bool WithT>
struct splitter : collector<WithT> {
    std::vector<split_part>& parts;
    void split(const fine_part& q, int level) { parts.push_back({q, level, this->out.size()}); }
};

// The trace of a checked plan on `threads` threads (more than one): the
// descent down to parts trace_split_px long, then those parts expanded
// side by side, their segments handed to the sink in curve order on the
// calling thread. The same segments, in the same order, and the same
// stats as one descent; the work bound as for bands, and the segment
// bound as the collectors keep it.
template <bool WithT>
stats trace_plan(const plan& p, const segment_sink& sink, std::int64_t max_parts, int threads,
                 const std::atomic<bool>* stop, std::int64_t max_segments, const t_frame& tf)
{
    shared_budget budget(max_parts);
    shared_budget traced(max_segments);
    std::vector<segment> top;
    std::vector<split_part> parts;
    splitter<WithT> split{{top, stop, traced}, parts};
    descent<splitter<WithT>> first(p, split, max_parts, {}, &budget, tf);
    first.split_at(trace_split_px);
    std::vector<stats> all{first.run()};
    split.count();
    if (max_parts > 0)
        budget.spend(first.unspent());
    std::size_t handed = 0;
    const auto hand_top = [&](std::size_t upto) {
        for (; handed < upto; ++handed)
            sink(top[handed].x0, top[handed].y0, top[handed].x1, top[handed].y1, top[handed].t);
    };
    struct expanded {
        std::vector<segment> segments;
        stats st;
    };
    const auto expand = [&](int i) {
        expanded e;
        // Whether the segments are already beyond their bound: an addition
        // reads the latest count, where passed() may read an older one.
        if (budget.passed() || !traced.spend(0)) {
            e.st.complete = false;
            return e;
        }
        collector<WithT> keep{e.segments, stop, traced};
        descent<collector<WithT>> d(p, keep, max_parts, {}, &budget, tf);
        const split_part& q = parts[static_cast<std::size_t>(i)];
        e.st = d.run_part(q.part, q.level);
        keep.count();
        if (max_parts > 0)
            budget.spend(d.unspent());
        return e;
    };
    in_order<expanded>(static_cast<int>(parts.size()), threads, expand, [&](int i, const expanded& e) {
        hand_top(parts[static_cast<std::size_t>(i)].after);
        for (const segment& s : e.segments)
            sink(s.x0, s.y0, s.x1, s.y1, s.t);
        all.push_back(e.st);
    });
    hand_top(top.size());
    return sum_of(all, max_parts);
}

// The canvases of `out`'s rows from `top` on, whose first row is row
// `first` of the plan's picture: which pixels are lit, and their t
// where `out` keeps it.
auto lit_canvases(const plan& p, drawing& out, int first = 0)
{
    return [&p, &out, first](int top) {
        return lit_canvas{out.lit.data() + static_cast<std::size_t>(top - first) * row_bytes(p, 1), p.width, top};
    };
}

auto t_canvases(const plan& p, drawing& out, const t_frame& tf, int first = 0)
{
    const bool wrap = tf.exact && !tf.span;
    return [&p, &out, first, wrap](int top) {
        const std::size_t row = static_cast<std::size_t>(top - first) * static_cast<std::size_t>(p.width);
        return t_canvas{out.t.data() + row, out.lit.data() + row, p.width, 0, top, wrap};
    };
}

// The t_frame of a checked plan for `col`: for a span, its origin found
// by a walk of the coarse levels.
t_frame t_frame_for(const plan& p, const colouring& col)
{
    if (!col.span_view)
        return t_frame_of(col);
    const segment_sink none = [](double, double, double, double, double) {};
    tracer<true> probe{none};
    descent<tracer<true>> d(p, probe, 0, {}, nullptr, t_frame_of(col));
    return t_frame_of(col, d.first_fine_t());
}

// A checked plan traced on `threads` threads, with t when WithT.
template <bool WithT>
stats trace_planned(const plan& p, const segment_sink& sink, std::int64_t max_parts, int threads,
                    const std::atomic<bool>* stop, std::int64_t max_segments, const t_frame& tf)
{
    if (threads_of(threads) > 1)
        return trace_plan<WithT>(p, sink, max_parts, threads_of(threads), stop, max_segments, tf);
    tracer<WithT> t{sink, stop, max_segments};
    descent<tracer<WithT>> d(p, t, max_parts, {}, nullptr, tf);
    return d.run();
}

}  // namespace

std::string check_view(const curve& c, const view& v)
{
    plan p;
    return make_plan(c, v, p);
}

std::string plan_view(const curve& c, const view& v, plan& p)
{
    return make_plan(c, v, p);
}

std::string plan_sampled_view(const curve& c, const view& v, int sampling, plan& p)
{
    return make_plan(c, v, p, sampling);
}

std::string trace_view(const curve& c, const view& v, const colouring& col, const segment_sink& sink, stats& st,
                       std::int64_t max_parts, int threads, const std::atomic<bool>* stop, std::int64_t max_segments)
{
    plan p;
    if (std::string why = make_plan(c, v, p); !why.empty())
        return why;
    if (col.single()) {
        st = trace_planned<false>(p, sink, max_parts, threads, stop, max_segments, {});
        return "";
    }
    if (col.span_view)
        return "a trace takes the palette along the curve: a span over the view needs a picture";
    const t_frame tf = t_frame_of(col);
    // Palette cycles come from the descent unwrapped; the sink takes positions.
    const segment_sink wrapped = [&sink](double x0, double y0, double x1, double y1, double t) {
        sink(x0, y0, x1, y1, cycle_position(t));
    };
    st = trace_planned<true>(p, tf.exact ? wrapped : sink, max_parts, threads, stop, max_segments, tf);
    return "";
}

std::string draw_view(const curve& c, const view& v, const colouring& col, drawing& out, stats& st,
                      std::int64_t max_parts, int threads)
{
    plan p;
    if (std::string why = make_plan(c, v, p); !why.empty())
        return why;
    clear_drawing(out, p.width, p.height, col);
    if (!out.keeps_t()) {
        st = draw_plan<lit_canvas>(p, lit_canvases(p, out), max_parts, threads, {});
        return "";
    }
    const t_frame tf = t_frame_for(p, col);
    st = draw_plan<t_canvas>(p, t_canvases(p, out, tf), max_parts, threads, tf);
    if (col.span_view)
        spread_over_view(out, col.cycles);
    return "";
}

std::string draw_band(const plan& p, int top, int bottom, const colouring& col, drawing& out, stats& st,
                      std::int64_t max_parts)
{
    if (top < 0 || bottom > p.height || top >= bottom)
        return "band: rows " + std::to_string(top) + ".." + std::to_string(bottom) + " are not rows of a picture " +
               std::to_string(p.height) + " high";
    // The band's drawing holds its rows only: row `top` first.
    clear_drawing(out, p.width, bottom - top, col);
    const band rows{top, bottom};
    if (!out.keeps_t()) {
        st = draw_rows<lit_canvas>(p, rows, lit_canvases(p, out, top), max_parts, nullptr, {});
        return "";
    }
    const t_frame tf = t_frame_for(p, col);
    st = draw_rows<t_canvas>(p, rows, t_canvases(p, out, tf, top), max_parts, nullptr, tf);
    return "";
}

}  // namespace zoom
