// koch-render's work for one picture, in process: drawing a stage into
// the pixel mask (compare with pass_bench's draw_curve, the viewer's walk
// and rasterizer with GL calls that do nothing) and encoding the PNG.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "curve/presets.h"
#include "render/frame.h"
#include "render/png_file.h"

namespace {

void stage_at_limit(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const curve c = preset_curve(k);
    const int depth = presets[k - 1].nmax;
    drawing pic;
    for (auto _ : state)
        draw_stage(c, depth, colouring{}, pic);
    state.counters["leaves"] = benchmark::Counter(leaves_at(static_cast<int>(c.points.size()) - 1, depth),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("preset " + std::to_string(k) + ", depth " + std::to_string(depth));
}

BENCHMARK(stage_at_limit)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

// The same stages coloured by viridis, into RGB: compare with the above.
void stage_with_palette(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const curve c = preset_curve(k);
    const int depth = presets[k - 1].nmax;
    colouring col;
    read_palette("viridis", col.stops);
    drawing pic;
    std::vector<std::uint8_t> rgb_pixels(3 * picture_width * picture_height);
    for (auto _ : state) {
        draw_stage(c, depth, col, pic);
        paint_pixels(pic, col, 3, rgb_pixels.data());
    }
    state.SetLabel("preset " + std::to_string(k) + ", depth " + std::to_string(depth) + ", viridis");
}

BENCHMARK(stage_with_palette)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

void png_of_stage(benchmark::State& state)
{
    drawing pic;
    draw_stage(preset_curve(2), presets[1].nmax, colouring{}, pic);
    const std::string path = "/tmp/render_bench_" + std::to_string(getpid()) + ".png";
    for (auto _ : state)
        write_png(path, pic, colouring{});
    unlink(path.c_str());
}

BENCHMARK(png_of_stage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
