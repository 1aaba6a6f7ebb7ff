// Frames of the view engine: 1280 x 800 at depth pixel for each preset,
// at zoom 1, 1e6 and 1e100, centred on generator point 1, which lies on
// the curve (every stage passes through it), written as the exact
// decimal of its double. Counters: parts visited and pixels lit a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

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

void frame(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const zoom::curve c = preset_curve(k);
    zoom::view v;
    v.width = 1280;
    v.height = 800;
    v.center_x = exact_decimal(c.points[1].x);
    v.center_y = exact_decimal(c.points[1].y);
    v.zoom = zooms[state.range(1)];
    v.depth = zoom::depth_pixel;
    if (const std::string why = zoom::check_view(c, v); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<std::uint8_t> pic;
    zoom::stats s;
    for (auto _ : state)
        s = zoom::draw_view(c, v, pic);
    state.counters["parts"] = static_cast<double>(s.parts);
    state.counters["lit"] = static_cast<double>(s.lit);
    state.counters["deepest"] = s.deepest;
    state.SetLabel("preset " + std::to_string(k) + ", zoom " + v.zoom);
}

BENCHMARK(frame)->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
