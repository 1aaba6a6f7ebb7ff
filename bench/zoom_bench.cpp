// Frames of the view engine: 1280 x 800 at depth pixel for each preset,
// for an own generator and for the plane-filling named curves, placed
// as koch-render places them, at zoom 1, 1e6 and 1e100, centred on
// generator point 1, which lies on the curve (every stage passes through
// it), written as the exact decimal of its double; on one thread and on
// every core (threads 0). Counters: parts visited and pixels lit a
// frame, and parts per lit pixel, the cost of a frame that the descent's
// stopping rule sets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/named.h"
#include "curve/palette.h"
#include "draw/stroke.h"
#include "zoom/view.h"

namespace {

const char* const zooms[] = {"1", "1e6", "1e100"};

// Every digit of the double: glibc prints the exact binary value.
std::string exact_decimal(double v)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.60g", v);
    return text;
}

// The benchmarks' view: 1280 x 800 at depth pixel around generator point 1.
zoom::view view_at_point_1(const zoom::curve& c, const char* zoom_text)
{
    zoom::view v;
    v.width = 1280;
    v.height = 800;
    v.center_x = exact_decimal(c.points[1].x);
    v.center_y = exact_decimal(c.points[1].y);
    v.zoom = zoom_text;
    v.depth = zoom::depth_pixel;
    return v;
}

void run_frame(benchmark::State& state, const zoom::curve& c, const std::string& label, const char* zoom_text,
               int threads)
{
    const zoom::view v = view_at_point_1(c, zoom_text);
    if (const std::string why = zoom::check_view(c, v); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    drawing pic;
    zoom::stats s;
    for (auto _ : state)
        zoom::draw_view(c, v, colouring{}, pic, s, 0, threads);
    state.counters["parts"] = static_cast<double>(s.parts);
    state.counters["lit"] = static_cast<double>(s.lit);
    state.counters["parts_per_lit"] = s.lit > 0 ? static_cast<double>(s.parts) / static_cast<double>(s.lit) : 0;
    state.counters["deepest"] = s.deepest;
    state.SetLabel(label + ", zoom " + v.zoom + (threads == 1 ? ", 1 thread" : ", every core"));
}

void frame(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    run_frame(state, preset_curve(k), "preset " + std::to_string(k), zooms[state.range(1)],
              static_cast<int>(state.range(2)));
}

// A generator whose steps g_i+1 - g_i are not all exact doubles.
void own_frame(benchmark::State& state)
{
    zoom::curve c;
    c.points = {{0, 0}, {0.3, 0.1}, {0.5, 0.4}, {0.7, 0.1}, {1, 0}};
    if (const std::string why = fit_curve(c, default_depth(4), picture_width, picture_height); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    run_frame(state, c, "0,0 0.3,0.1 0.5,0.4 0.7,0.1 1,0", zooms[state.range(0)], static_cast<int>(state.range(1)));
}

// Curves whose copies run backwards or mirrored, which fill the plane.
const char* const plane_filling[] = {"dragon", "gosper", "peano", "hilbert"};

void named_frame(benchmark::State& state)
{
    zoom::curve c = find_named_curve(plane_filling[state.range(0)])->c;
    if (const std::string why = fit_curve(c, curve_default_depth(c), picture_width, picture_height); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    run_frame(state, c, plane_filling[state.range(0)], zooms[state.range(1)], static_cast<int>(state.range(2)));
}

// The preset frames on one thread into RGBA, as the page takes them: in
// one colour (argument 2 is 0) and in viridis (1), to compare.
void rgba_frame(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const zoom::curve c = preset_curve(k);
    const zoom::view v = view_at_point_1(c, zooms[state.range(1)]);
    const bool palette = state.range(2) == 1;
    colouring col;
    if (palette)
        read_palette("viridis", col.stops);
    std::vector<std::uint8_t> rgba(4u * 1280 * 800);
    drawing pic;
    zoom::stats s;
    for (auto _ : state) {
        const std::string why = zoom::draw_view(c, v, col, pic, s, 0, 1);
        if (!why.empty())
            state.SkipWithError(why.c_str());
        paint_pixels(pic, col, 4, rgba.data());
    }
    state.SetLabel("preset " + std::to_string(k) + ", zoom " + v.zoom + (palette ? ", viridis" : ", one colour"));
}

// The preset frames with lines of a width, on every core: smooth at width
// 1 and 8 (argument 2: 1, 8), and aliased at width 8 (argument 2: -8),
// beside the plain frames of `frame`.
void stroked_frame(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const zoom::curve c = preset_curve(k);
    const zoom::view v = view_at_point_1(c, zooms[state.range(1)]);
    const auto w = static_cast<double>(std::abs(state.range(2)));
    const stroke line{w, state.range(2) > 0};
    drawing pic;
    zoom::stats s;
    for (auto _ : state)
        if (const std::string why = draw_stroked_view(c, v, colouring{}, line, pic, s, 0); !why.empty())
            state.SkipWithError(why.c_str());
    state.SetLabel("preset " + std::to_string(k) + ", zoom " + v.zoom + (line.smooth ? ", smooth" : ", aliased") +
                   " width " + std::to_string(static_cast<int>(w)));
}

// Arguments: preset or curve, zoom (index), threads (1, or 0 for every core).
BENCHMARK(frame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(own_frame)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(named_frame)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(stroked_frame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {0, 1, 2}, {1, 8, -8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(rgba_frame)->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
