// A frame drawn in bands on several threads is the one-thread frame,
// pixel for pixel, and its work bound stops it as it stops one thread.
// The one-thread frame is the reference: the other tests check it
// against a plain expansion.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "curve/fit.h"
#include "curve/palette.h"
#include "zoom/band.h"
#include "zoom/view.h"
#include "zoom_frames.h"

namespace {

const int thread_counts[] = {2, 3, 7};

// Every digit of the double: glibc prints the exact binary value.
std::string exact_decimal(double v)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.60g", v);
    return text;
}

struct named_curve {
    std::string name;
    zoom::curve c;
};

// The presets and an own generator whose steps are not all doubles,
// placed as koch-render places it.
std::vector<named_curve> curves()
{
    std::vector<named_curve> all;
    for (int k = 1; k <= 8; ++k)
        all.push_back({"preset " + std::to_string(k), preset_curve(k)});
    zoom::curve own;
    own.points = {{0, 0}, {0.3, 0.1}, {0.5, 0.4}, {0.7, 0.1}, {1, 0}};
    EXPECT_EQ(fit_curve(own, default_depth(4), picture_width, picture_height), "");
    all.push_back({"own generator", own});
    return all;
}

// Odd sides, so that bands split the rows unevenly. Around generator
// point 1, which every stage passes through, at zoom 1, 1e6 and 1e100 at
// depth pixel, and at stage 3 at zoom 1e6, whose leaves are long lines
// across the picture.
std::vector<zoom::view> views_of(const zoom::curve& c)
{
    std::vector<zoom::view> views;
    for (const char* z : {"1", "1e6", "1e100"}) {
        zoom::view v;
        v.width = 331;
        v.height = 203;
        v.center_x = exact_decimal(c.points[1].x);
        v.center_y = exact_decimal(c.points[1].y);
        v.zoom = z;
        views.push_back(v);
    }
    zoom::view staged = views[1];
    staged.depth = 3;
    views.push_back(staged);
    return views;
}

std::string name_of(const zoom::view& v)
{
    return "zoom " + v.zoom + (v.depth == zoom::depth_pixel ? "" : ", stage " + std::to_string(v.depth));
}

TEST(Threads, AnyThreadCountDrawsTheOneThreadPixels)
{
    for (const named_curve& nc : curves())
        for (const zoom::view& v : views_of(nc.c)) {
            SCOPED_TRACE(nc.name + ", " + name_of(v));
            std::vector<std::uint8_t> one;
            const zoom::stats ref = zoom_frames::lit(nc.c, v, one, 0, 1);
            ASSERT_TRUE(ref.complete);
            ASSERT_GT(ref.lit, 100);
            for (const int t : thread_counts) {
                SCOPED_TRACE(std::to_string(t) + " threads");
                std::vector<std::uint8_t> pic;
                const zoom::stats s = zoom_frames::lit(nc.c, v, pic, 0, t);
                EXPECT_TRUE(s.complete);
                EXPECT_EQ(s.lit, ref.lit);
                EXPECT_TRUE(pic == one);
            }
        }
}

struct traced {
    std::vector<std::array<double, 4>> segments;
    zoom::stats st;
};

traced trace(const zoom::curve& c, const zoom::view& v, std::int64_t max_parts, int threads,
             std::int64_t max_segments = 0)
{
    traced t;
    t.st = zoom_frames::trace(
        c, v, [&t](double x0, double y0, double x1, double y1) { t.segments.push_back({x0, y0, x1, y1}); },
        max_parts, threads, nullptr, max_segments);
    return t;
}

// A trace on several threads hands on the one-thread segments, to the
// last bit, in the same order, with the same figures.
TEST(Threads, AnyThreadCountTracesTheOneThreadSegments)
{
    for (const named_curve& nc : curves())
        for (const zoom::view& v : views_of(nc.c)) {
            SCOPED_TRACE(nc.name + ", " + name_of(v));
            const traced one = trace(nc.c, v, 0, 1);
            ASSERT_TRUE(one.st.complete);
            ASSERT_FALSE(one.segments.empty());
            for (const int t : thread_counts) {
                SCOPED_TRACE(std::to_string(t) + " threads");
                const traced got = trace(nc.c, v, 0, t);
                EXPECT_TRUE(got.st.complete);
                EXPECT_EQ(got.st.parts, one.st.parts);
                EXPECT_EQ(got.st.deepest, one.st.deepest);
                EXPECT_TRUE(got.segments == one.segments);
            }
        }
}

// The page's workers draw a frame in bands of any rows; put together,
// they are the frame, in RGBA as the frame is.
TEST(Threads, BandsOfAnyRowsMakeUpTheFrame)
{
    const zoom::curve c = preset_curve(7);
    const zoom::view v = views_of(c)[2];
    const std::size_t row = 4 * static_cast<std::size_t>(v.width);
    std::vector<std::uint8_t> frame(row * static_cast<std::size_t>(v.height));
    zoom::stats whole;
    ASSERT_EQ(zoom_frames::rgba(c, v, {}, frame.data(), whole, 0, 1), "");
    const std::vector<std::vector<int>> splits = {
        {0, 203}, {0, 101, 203}, {0, 1, 2, 150, 203}, {0, 67, 135, 202, 203}};
    for (const std::vector<int>& rows : splits) {
        std::vector<std::uint8_t> joined;
        std::int64_t lit = 0;
        for (std::size_t b = 0; b + 1 < rows.size(); ++b) {
            std::vector<std::uint8_t> part(row * static_cast<std::size_t>(rows[b + 1] - rows[b]), 7);
            zoom::stats s;
            ASSERT_EQ(zoom_frames::band_rgba(c, v, rows[b], rows[b + 1], part.data(), s), "");
            EXPECT_TRUE(s.complete);
            lit += s.lit;
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(lit, whole.lit) << "split into " << rows.size() - 1;
        EXPECT_TRUE(joined == frame) << "split into " << rows.size() - 1;
    }
    for (const int t : thread_counts) {
        std::vector<std::uint8_t> rgba(frame.size());
        zoom::stats s;
        ASSERT_EQ(zoom_frames::rgba(c, v, {}, rgba.data(), s, 0, t), "");
        EXPECT_TRUE(rgba == frame) << t << " threads";
    }
}

// Colour and reversed copies on several threads and in bands: each pixel
// still takes the t of the part drawn last over it, in curve order, so
// the frame is the one-thread frame.
TEST(Threads, ColourFramesOfReversedCopiesOnAnyThreadCountAndInBands)
{
    zoom::curve dragon;
    dragon.points = {{0, 0}, {0.5, 0.5}, {1, 0}};
    dragon.flags = "pr";
    EXPECT_EQ(fit_curve(dragon, 12, picture_width, picture_height), "");
    colouring col;
    ASSERT_EQ(read_palette("viridis", col.stops), "");
    col.background = {0, 0, 40};
    for (const zoom::curve& c : {dragon, preset_curve(5)}) {
        for (const zoom::view& v : views_of(c)) {
            SCOPED_TRACE((c.flags.empty() ? "preset 5, " : "dragon, ") + name_of(v));
            const std::size_t row = 4 * static_cast<std::size_t>(v.width);
            std::vector<std::uint8_t> one(row * static_cast<std::size_t>(v.height));
            zoom::stats first;
            ASSERT_EQ(zoom_frames::rgba(c, v, col, one.data(), first, 0, 1), "");
            EXPECT_GT(first.lit, 0);
            for (const int t : thread_counts) {
                std::vector<std::uint8_t> rgba(one.size());
                zoom::stats s;
                ASSERT_EQ(zoom_frames::rgba(c, v, col, rgba.data(), s, 0, t), "");
                EXPECT_TRUE(rgba == one) << t << " threads";
                EXPECT_EQ(s.lit, first.lit) << t << " threads";
            }
            std::vector<std::uint8_t> joined;
            for (const auto& [top, bottom] : {std::pair{0, 70}, {70, 71}, {71, v.height}}) {
                std::vector<std::uint8_t> part(row * static_cast<std::size_t>(bottom - top));
                zoom::stats s;
                ASSERT_EQ(zoom_frames::band_rgba(c, v, top, bottom, part.data(), s, 0, col), "");
                joined.insert(joined.end(), part.begin(), part.end());
            }
            EXPECT_TRUE(joined == one);
        }
    }
}

TEST(Threads, ABandBeyondThePictureIsRefused)
{
    const zoom::curve c = preset_curve(1);
    zoom::view v;
    v.width = 8;
    v.height = 6;
    std::vector<std::uint8_t> rgba(8 * 6 * 4);
    zoom::stats s;
    for (const auto& [top, bottom] : std::vector<std::pair<int, int>>{{-1, 3}, {3, 7}, {3, 3}, {4, 2}})
        EXPECT_NE(zoom_frames::band_rgba(c, v, top, bottom, rgba.data(), s), "") << top << ".." << bottom;
}

// The bound holds for the parts of all bands together: a frame that
// needs more is stopped and incomplete, one that needs no more is the
// whole frame; with any thread count.
TEST(Threads, TheWorkBoundStopsAFrameOnAnyThreadCount)
{
    const zoom::curve c = preset_curve(7);
    const zoom::view v = views_of(c)[0];
    for (const int t : {1, 2, 3, 7}) {
        SCOPED_TRACE(std::to_string(t) + " threads");
        std::vector<std::uint8_t> whole, part, same, short_by_one;
        const zoom::stats all = zoom_frames::lit(c, v, whole, 0, t);
        ASSERT_TRUE(all.complete);
        ASSERT_GT(all.parts, 20000);
        const zoom::stats some = zoom_frames::lit(c, v, part, 5000, t);
        EXPECT_FALSE(some.complete);
        EXPECT_LE(some.parts, 5000 + t * zoom::shared_budget::budget_step);
        EXPECT_LT(some.lit, all.lit);
        const zoom::stats enough = zoom_frames::lit(c, v, same, all.parts, t);
        EXPECT_TRUE(enough.complete);
        EXPECT_TRUE(same == whole);
        const zoom::stats too_few = zoom_frames::lit(c, v, short_by_one, all.parts - 1, t);
        EXPECT_FALSE(too_few.complete);
    }
}

TEST(Threads, TheWorkBoundStopsATraceOnAnyThreadCount)
{
    const zoom::curve c = preset_curve(8);
    const zoom::view v = views_of(c)[0];
    for (const int t : {1, 2, 3, 7}) {
        SCOPED_TRACE(std::to_string(t) + " threads");
        const traced all = trace(c, v, 0, t);
        ASSERT_TRUE(all.st.complete);
        ASSERT_GT(all.st.parts, 20000);
        const traced some = trace(c, v, 5000, t);
        EXPECT_FALSE(some.st.complete);
        EXPECT_LE(some.st.parts, 5000 + t * zoom::shared_budget::budget_step);
        EXPECT_LT(some.segments.size(), all.segments.size());
        const traced enough = trace(c, v, all.st.parts, t);
        EXPECT_TRUE(enough.st.complete);
        EXPECT_TRUE(enough.segments == all.segments);
        EXPECT_FALSE(trace(c, v, all.st.parts - 1, t).st.complete);
    }
}

// A bound on a trace's segments stops it once the segments traced by
// all threads pass it, however many more the view has: the sink has had
// one more than the bound on one thread, and on t threads more than the
// bound and at most a budget step a thread and one more beyond it. With
// long lines, which the first pass of a trace on several threads keeps
// itself, and with short parts expanded side by side.
TEST(Threads, TheSegmentBoundStopsATraceOnAnyThreadCount)
{
    // Three steps to and fro over the base segment: stage 12 is 3^12 =
    // 531441 copies of it, each a line 768 pixels long across the picture.
    zoom::curve to_and_fro;
    to_and_fro.points = {{0, 0}, {1, 0}, {0, 0}, {1, 0}};
    zoom::view lines;
    lines.depth = 12;
    const zoom::curve short_parts = preset_curve(8);
    struct trace_case {
        zoom::curve c;
        zoom::view v;
        std::size_t segments;  // 0: not worked out, but many
    };
    const std::vector<trace_case> cases = {{to_and_fro, lines, 531441}, {short_parts, views_of(short_parts)[0], 0}};
    const std::int64_t bound = 2000;
    const std::int64_t step = zoom::shared_budget::budget_step;
    for (const auto& [c, v, segments] : cases) {
        SCOPED_TRACE(name_of(v));
        const traced all = trace(c, v, 0, 1);
        ASSERT_TRUE(all.st.complete);
        if (segments > 0) {
            EXPECT_EQ(all.segments.size(), segments);
        }
        ASSERT_GT(static_cast<std::int64_t>(all.segments.size()), 10 * bound);
        for (const int t : {1, 2, 3, 7}) {
            SCOPED_TRACE(std::to_string(t) + " threads");
            const traced some = trace(c, v, 0, t, bound);
            EXPECT_FALSE(some.st.complete);
            const auto handed = static_cast<std::int64_t>(some.segments.size());
            if (t == 1) {
                EXPECT_EQ(handed, bound + 1);
            }
            EXPECT_GT(handed, bound);
            EXPECT_LE(handed, bound + (t + 1) * step);
            const std::int64_t total = static_cast<std::int64_t>(all.segments.size());
            const traced enough = trace(c, v, 0, t, total);
            EXPECT_TRUE(enough.st.complete);
            EXPECT_TRUE(enough.segments == all.segments);
            // One short: the last segment is the one beyond the bound.
            EXPECT_EQ(trace(c, v, 0, t, total - 1).segments.size(), all.segments.size());
        }
    }
}

}  // namespace
