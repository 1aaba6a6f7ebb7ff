// The drawing pass of each preset at its deepest stage, without the hold
// and with GL calls that do nothing: leaves walked, mapped and
// rasterized per second.
#include <benchmark/benchmark.h>

#include "app/pass.h"
#include "app/state.h"

namespace {

void pass_at_limit(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    apply_preset(k);
    nn = nmax;
    double leaves = 1;
    for (int i = 0; i < nn; ++i)
        leaves *= br;
    for (auto _ : state)
        draw_curve();
    state.counters["leaves"] = benchmark::Counter(leaves, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("preset " + std::to_string(k) + ", depth " + std::to_string(nn));
}

BENCHMARK(pass_at_limit)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
