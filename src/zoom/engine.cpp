// The view engine's entry points: a plan, then one descent into a
// picture or a trace.
#include "zoom/descent.h"
#include "zoom/plan.h"
#include "zoom/plot.h"
#include "zoom/view.h"

namespace zoom {

namespace {

// Draws a checked plan into `pix`, Bytes bytes a pixel, already cleared.
template <int Bytes>
stats draw_plan(const plan& p, std::uint8_t* pix, const std::array<std::uint8_t, Bytes>& ink,
                std::int64_t max_parts)
{
    canvas<Bytes> cv{pix, p.width, ink};
    plotter<canvas<Bytes>> pl{cv, p.width, p.height};
    descent<plotter<canvas<Bytes>>> d(p, pl, max_parts);
    stats s = d.run();
    s.lit = cv.lit;
    return s;
}

std::size_t pixels_of(const plan& p)
{
    return static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
}

}  // namespace

std::string check_view(const curve& c, const view& v)
{
    plan p;
    return make_plan(c, v, p);
}

stats trace_view(const curve& c, const view& v, const segment_sink& sink, std::int64_t max_parts, const bool* stop)
{
    plan p;
    if (!make_plan(c, v, p).empty())
        return stats{0, 0, 0, false};
    tracer t{sink, stop};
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
    pic.assign(pixels_of(p), 0);
    return draw_plan<1>(p, pic.data(), {1}, max_parts);
}

stats trace_view_t(const curve& c, const view& v, const segment_t_sink& sink, std::int64_t max_parts,
                   const bool* stop)
{
    plan p;
    if (!make_plan(c, v, p).empty())
        return stats{0, 0, 0, false};
    colour_tracer t{sink, stop};
    descent<colour_tracer> d(p, t, max_parts);
    return d.run();
}

std::string draw_view_colours(const curve& c, const view& v, const colouring& col, std::uint8_t* rgba, stats& st,
                              std::int64_t max_parts)
{
    plan p;
    if (std::string why = make_plan(c, v, p); !why.empty())
        return why;
    t_canvas cv{std::vector<double>(pixels_of(p), -1.0), p.width};
    plotter<t_canvas> pl{cv, p.width, p.height};
    descent<plotter<t_canvas>> d(p, pl, max_parts);
    st = d.run();
    st.lit = cv.lit;
    colour_memo memo(col);
    for (std::size_t i = 0; i < pixels_of(p); ++i) {
        const rgb c = cv.t[i] < 0 ? col.background : memo.at(cv.t[i]);
        const std::uint8_t px[] = {c.r, c.g, c.b, 255};
        std::memcpy(rgba + 4 * i, px, 4);
    }
    return "";
}

std::string draw_view_rgba(const curve& c, const view& v, std::uint8_t* rgba, stats& st, std::int64_t max_parts)
{
    plan p;
    if (std::string why = make_plan(c, v, p); !why.empty())
        return why;
    for (std::size_t i = 0; i < pixels_of(p); ++i) {
        const std::uint8_t black[] = {0, 0, 0, 255};
        std::memcpy(rgba + 4 * i, black, 4);
    }
    st = draw_plan<4>(p, rgba, {255, 255, 0, 255}, max_parts);
    return "";
}

}  // namespace zoom
