// The view engine's entry points: a plan, then one descent into a
// picture or a trace; on several threads, one descent a band of rows of
// a picture, or a trace's small parts expanded side by side and handed
// on in curve order.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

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
                const std::vector<split_part>* tops = nullptr)
{
    Canvas cv = canvas_at(rows.top);
    plotter<Canvas> pl{cv, p.width, p.height, rows.top, rows.bottom};
    descent<plotter<Canvas>> d(p, pl, max_parts, rows, shared);
    stats s;
    if (tops == nullptr)
        s = d.run();
    for (std::size_t i = 0; tops != nullptr && i < tops->size() && s.complete; ++i)
        s = d.run_part((*tops)[i].part, (*tops)[i].level);
    s.lit = cv.lit;
    if (shared != nullptr && max_parts > 0)
        shared->spend(d.unspent());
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
stats draw_plan(const plan& p, const Make& canvas_at, std::int64_t max_parts, int threads)
{
    threads = std::min(threads_of(threads), p.height);
    if (threads == 1)
        return draw_rows<Canvas>(p, band{0, p.height}, canvas_at, max_parts, nullptr);
    const int count = std::min(p.height, threads * bands_per_thread);
    std::vector<stats> results(static_cast<std::size_t>(count) + 1);
    shared_budget budget(max_parts);
    std::vector<split_part> tops;
    {
        Canvas cv = canvas_at(0);
        splitting_plotter<Canvas> first{{cv, p.width, p.height, 0, p.height}, tops};
        descent<splitting_plotter<Canvas>> d(p, first, max_parts, {}, &budget);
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
            results[static_cast<std::size_t>(b)] = draw_rows<Canvas>(p, rows, canvas_at, max_parts, &budget, &tops);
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
    double x0, y0, x1, y1;
};

// A trace's segments, kept until their turn, and added to the count of
// the trace's segments every budget_step: once that count is beyond its
// bound, every descent of the trace stops, at its next addition at the
// latest, so that what is kept stays near the bound.
struct collector {
    static constexpr bool coloured = false;
    std::vector<segment>& out;
    const std::atomic<bool>* stop;
    shared_budget& traced;
    std::size_t counted = 0;  // out's segments added to `traced`
    bool over = false;        // an addition found the count beyond its bound

    bool halted() const { return over || traced.passed() || (stop && stop->load(std::memory_order_relaxed)); }
    void line(double x0, double y0, double x1, double y1)
    {
        out.push_back({x0, y0, x1, y1});
        if (out.size() - counted >= shared_budget::budget_step)
            count();
    }
    void inside(double x0, double y0, double x1, double y1) { line(x0, y0, x1, y1); }
    void count()
    {
        over = !traced.spend(static_cast<std::int64_t>(out.size() - counted)) || over;
        counted = out.size();
    }
};

// The first pass of a trace on several threads: the segments of the
// parts above the split and the parts split off, in curve order.
struct splitter : collector {
    std::vector<split_part>& parts;
    void split(const fine_part& q, int level) { parts.push_back({q, level, out.size()}); }
};

// The trace of a checked plan on `threads` threads (more than one): the
// descent down to parts trace_split_px long, then those parts expanded
// side by side, their segments handed to the sink in curve order on the
// calling thread. The same segments, in the same order, and the same
// stats as one descent; the work bound as for bands, and the segment
// bound as the collectors keep it.
stats trace_plan(const plan& p, const segment_sink& sink, std::int64_t max_parts, int threads,
                 const std::atomic<bool>* stop, std::int64_t max_segments)
{
    shared_budget budget(max_parts);
    shared_budget traced(max_segments);
    std::vector<segment> top;
    std::vector<split_part> parts;
    splitter split{{top, stop, traced}, parts};
    descent<splitter> first(p, split, max_parts, {}, &budget);
    first.split_at(trace_split_px);
    std::vector<stats> all{first.run()};
    split.count();
    if (max_parts > 0)
        budget.spend(first.unspent());
    std::size_t handed = 0;
    const auto hand_top = [&](std::size_t upto) {
        for (; handed < upto; ++handed)
            sink(top[handed].x0, top[handed].y0, top[handed].x1, top[handed].y1);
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
        collector keep{e.segments, stop, traced};
        descent<collector> d(p, keep, max_parts, {}, &budget);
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
            sink(s.x0, s.y0, s.x1, s.y1);
        all.push_back(e.st);
    });
    hand_top(top.size());
    return sum_of(all, max_parts);
}

void fill_black(std::uint8_t* rgba, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t black[] = {0, 0, 0, 255};
        std::memcpy(rgba + 4 * i, black, 4);
    }
}

constexpr std::array<std::uint8_t, 4> yellow_rgba{255, 255, 0, 255};

std::size_t pixels_of(const plan& p)
{
    return static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
}

// The canvases of a picture of Bytes bytes a pixel at `pix`.
template <int Bytes>
auto byte_canvases(const plan& p, std::uint8_t* pix, const std::array<std::uint8_t, Bytes>& ink)
{
    return [&p, pix, ink](int top) {
        return canvas<Bytes>{pix + static_cast<std::size_t>(top) * row_bytes(p, Bytes), p.width, ink, top};
    };
}

// The canvases of a picture of t a pixel at `t`.
// A picture's t and which pixels are lit, for t_canvas.
struct t_picture {
    std::unique_ptr<double[]> t;  // read where lit only
    std::vector<std::uint8_t> mask;
    explicit t_picture(std::size_t pixels) : t(new double[pixels]), mask(pixels, 0) {}
};

auto t_canvases(const plan& p, t_picture& pic)
{
    return [&p, &pic](int top) {
        const std::size_t row = static_cast<std::size_t>(top) * static_cast<std::size_t>(p.width);
        return t_canvas{pic.t.get() + row, pic.mask.data() + row, p.width, 0, top};
    };
}

// Colours `count` pixels into RGBA: the lit ones by their t, the others
// the background.
void paint(const t_picture& pic, std::size_t count, const colouring& col, std::uint8_t* rgba)
{
    colour_memo memo(col);
    const std::uint8_t background[] = {col.background.r, col.background.g, col.background.b, 255};
    for (std::size_t i = 0; i < count; ++i) {
        if (!pic.mask[i]) {
            std::memcpy(rgba + 4 * i, background, 4);
            continue;
        }
        const rgb c = memo.at(pic.t[i]);
        const std::uint8_t px[] = {c.r, c.g, c.b, 255};
        std::memcpy(rgba + 4 * i, px, 4);
    }
}

}  // namespace

std::string check_view(const curve& c, const view& v)
{
    plan p;
    return make_plan(c, v, p);
}

stats trace_view(const curve& c, const view& v, const segment_sink& sink, std::int64_t max_parts, int threads,
                 const std::atomic<bool>* stop, std::int64_t max_segments)
{
    plan p;
    if (!make_plan(c, v, p).empty())
        return stats{0, 0, 0, false};
    if (threads_of(threads) > 1)
        return trace_plan(p, sink, max_parts, threads_of(threads), stop, max_segments);
    tracer t{sink, stop, max_segments};
    descent<tracer> d(p, t, max_parts);
    return d.run();
}

stats trace_view_t(const curve& c, const view& v, const segment_t_sink& sink, std::int64_t max_parts,
                   const std::atomic<bool>* stop)
{
    plan p;
    if (!make_plan(c, v, p).empty())
        return stats{0, 0, 0, false};
    colour_tracer t{sink, stop};
    descent<colour_tracer> d(p, t, max_parts);
    return d.run();
}

std::string draw_view_colours(const curve& c, const view& v, const colouring& col, std::uint8_t* rgba, stats& st,
                              std::int64_t max_parts, int threads)
{
    plan p;
    if (std::string why = make_plan(c, v, p); !why.empty())
        return why;
    t_picture pic(pixels_of(p));
    st = draw_plan<t_canvas>(p, t_canvases(p, pic), max_parts, threads);
    paint(pic, pixels_of(p), col, rgba);
    return "";
}

stats draw_view(const curve& c, const view& v, std::vector<std::uint8_t>& pic, std::int64_t max_parts,
                int threads)
{
    plan p;
    if (!make_plan(c, v, p).empty()) {
        pic.clear();
        return stats{0, 0, 0, false};
    }
    pic.assign(pixels_of(p), 0);
    return draw_plan<canvas<1>>(p, byte_canvases<1>(p, pic.data(), {1}), max_parts, threads);
}

std::string draw_view_rgba(const curve& c, const view& v, std::uint8_t* rgba, stats& st, std::int64_t max_parts,
                           int threads)
{
    plan p;
    if (std::string why = make_plan(c, v, p); !why.empty())
        return why;
    fill_black(rgba, pixels_of(p));
    st = draw_plan<canvas<4>>(p, byte_canvases<4>(p, rgba, yellow_rgba), max_parts, threads);
    return "";
}

std::string draw_band_rgba(const curve& c, const view& v, int top, int bottom, std::uint8_t* rgba, stats& st,
                           std::int64_t max_parts, const colouring& col)
{
    plan p;
    if (std::string why = make_plan(c, v, p); !why.empty())
        return why;
    if (top < 0 || bottom > p.height || top >= bottom)
        return "band: rows " + std::to_string(top) + ".." + std::to_string(bottom) + " are not rows of a picture " +
               std::to_string(p.height) + " high";
    const std::size_t pixels = static_cast<std::size_t>(bottom - top) * static_cast<std::size_t>(p.width);
    if (col.is_default()) {
        fill_black(rgba, pixels);
        // The band's canvas holds its rows only: row `top` at rgba.
        const auto at = [&](int from) {
            return canvas<4>{rgba + static_cast<std::size_t>(from - top) * row_bytes(p, 4), p.width, yellow_rgba, from};
        };
        st = draw_rows<canvas<4>>(p, band{top, bottom}, at, max_parts, nullptr);
        return "";
    }
    t_picture pic(pixels);
    const auto at = [&](int from) {
        const std::size_t row = static_cast<std::size_t>(from - top) * static_cast<std::size_t>(p.width);
        return t_canvas{pic.t.get() + row, pic.mask.data() + row, p.width, 0, from};
    };
    st = draw_rows<t_canvas>(p, band{top, bottom}, at, max_parts, nullptr);
    paint(pic, pixels, col, rgba);
    return "";
}

}  // namespace zoom
