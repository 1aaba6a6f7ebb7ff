// The view engine: generators that contract or not, placements, centres,
// zooms, sizes and depths made from the input, drawn under a work bound.
// A refused view must say why in one line; an accepted one must draw a
// picture of its size whose count of lit pixels is right, trace the same
// parts as it draws, and on three threads draw the same picture and
// trace the same segments.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zoom/view.h"

namespace {

constexpr std::int64_t parts_max = 3000;  // about 0.1 s a run, far within the 1 s limit
constexpr long pixels_max = 1L << 21;      // larger pictures only cost time to clear

// A coordinate: mostly small multiples of 1/16 (shapes that contract),
// sometimes any double at all.
double coordinate(FuzzedDataProvider& in)
{
    if (in.ConsumeBool())
        return in.ConsumeFloatingPoint<double>();
    return in.ConsumeIntegralInRange<int>(-48, 48) / 16.0;
}

// A decimal text: mostly a number in the engine's range, sometimes any
// text at all.
std::string decimal_text(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return "";
    case 1:
        return in.ConsumeRandomLengthString(200);
    case 2:
        return std::to_string(in.ConsumeIntegralInRange<int>(-40, 40) / 8.0);
    default: {
        const double mantissa = in.ConsumeIntegralInRange<int>(1, 99999) / 1e4;
        return std::to_string(mantissa) + "e" + std::to_string(in.ConsumeIntegralInRange<int>(-5, 125));
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    zoom::curve c;
    const int count = in.ConsumeIntegralInRange<int>(0, 34);
    for (int i = 0; i < count; ++i) {
        const double x = coordinate(in);
        c.points.push_back({x, coordinate(in)});
    }
    // Flags, one a segment (now and then one too many or a wrong letter),
    // and an initiator of up to 4 points.
    if (in.ConsumeBool())
        for (int i = 0; i + 1 < count + in.ConsumeIntegralInRange<int>(0, 1) * (in.ConsumeBool() ? 1 : 0); ++i)
            c.flags += "prmbpx"[in.ConsumeIntegralInRange<int>(0, 5)];
    if (in.ConsumeBool())
        for (int i = in.ConsumeIntegralInRange<int>(0, 4); i > 0; --i) {
            const double x = coordinate(in);
            c.initiator.push_back({x, coordinate(in)});
        }
    if (in.ConsumeBool()) {
        c.ox = coordinate(in) * 100;
        c.oy = coordinate(in) * 100;
        c.scale = coordinate(in) * 100;
    }
    zoom::view v;
    v.width = in.ConsumeIntegralInRange<int>(-1, poster_size_max + 1);
    v.height = in.ConsumeIntegralInRange<int>(-1, poster_size_max + 1);
    if (static_cast<long>(v.width) * v.height > pixels_max)
        return -1;
    v.center_x = decimal_text(in);
    v.center_y = decimal_text(in);
    v.zoom = decimal_text(in);
    v.depth = in.ConsumeIntegralInRange<int>(-2, 31);

    const std::string why = zoom::check_view(c, v);
    drawing d;
    zoom::stats drawn;
    if (zoom::draw_view(c, v, colouring{}, d, drawn, parts_max, 1) != why)
        std::abort();
    if (!why.empty()) {
        if (why.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    const std::vector<std::uint8_t>& pic = d.lit;
    if (pic.size() != static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height))
        std::abort();
    std::int64_t lit = 0;
    for (const std::uint8_t p : pic) {
        if (p > 1)
            std::abort();
        lit += p;
    }
    if (lit != drawn.lit || drawn.deepest < 0)
        std::abort();

    bool finite = true;
    long segments = 0;
    zoom::stats traced;
    colouring two;
    two.stops = {black, yellow};
    zoom::trace_view(c, v, two, [&](double x0, double y0, double x1, double y1, double t) {
        finite = finite && std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
                 t >= 0 && t <= 1;
        ++segments;
    }, traced, parts_max, 1);
    if (!finite || traced.parts != drawn.parts || traced.deepest != drawn.deepest ||
        traced.complete != drawn.complete)
        std::abort();
    // Well within the bound, so that where a descent checks it cannot matter.
    if (!traced.complete || traced.parts >= parts_max)
        return 0;

    drawing banded;
    zoom::stats in_bands;
    zoom::draw_view(c, v, colouring{}, banded, in_bands, 0, 3);
    if (!in_bands.complete || in_bands.lit != drawn.lit || banded.lit != pic)
        std::abort();
    long split_segments = 0;
    zoom::stats split;
    zoom::trace_view(c, v, colouring{}, [&](double, double, double, double, double) { ++split_segments; }, split,
                     parts_max, 3);
    if (!split.complete || split.parts != traced.parts || split.deepest != traced.deepest ||
        split_segments != segments)
        std::abort();
    return 0;
}
