// The frames of a video made on worker threads and used in order: every
// frame once, in order, whatever the number of workers; a bounded number
// made ahead; a failure of making or of using a frame thrown to the
// caller at its place.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/failure.h"
#include "curve/limits.h"
#include "render/frame_pipeline.h"

namespace {

// Frame i: one pixel holding i % 256, and i in the size.
picture frame_of(int i)
{
    return picture(static_cast<std::size_t>(i) + 1, static_cast<unsigned char>(i % 256));
}

TEST(FramePipeline, UsesEveryFrameOnceInOrderWithFewFramesAhead)
{
    const struct {
        int count, workers;
    } cases[] = {{1, 1}, {1, 4}, {3, 2}, {50, 1}, {50, 2}, {300, 3}, {300, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " frames on " + std::to_string(c.workers) + " workers");
        std::atomic<int> used{0}, most_ahead{0};
        std::vector<int> order;
        make_frames_in_order(
            c.count,
            [&](int i) {
                // Made while frames 0 .. used - 1 are used: i - used ahead.
                for (int ahead = i - used.load(), seen = most_ahead.load();
                     ahead > seen && !most_ahead.compare_exchange_weak(seen, ahead);) {
                }
                return frame_of(i);
            },
            [&](int i, const picture& pic) {
                EXPECT_EQ(pic, frame_of(i));
                order.push_back(i);
                used = i + 1;
            },
            c.workers);
        std::vector<int> want(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            want[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(order, want);
        // Slots for twice the workers: frame i waits for frame i - 2w.
        EXPECT_LT(most_ahead.load(), 2 * c.workers);
    }
}

TEST(FramePipeline, FailureOfAFrameIsThrownAfterTheFramesBeforeIt)
{
    for (int workers : {1, 2, 4}) {
        std::vector<int> order;
        try {
            make_frames_in_order(
                40,
                [](int i) {
                    if (i == 7 || i == 9)
                        throw failure{status_usage, "frame " + std::to_string(i)};
                    return frame_of(i);
                },
                [&](int i, const picture&) { order.push_back(i); }, workers);
            ADD_FAILURE() << "no failure thrown";
        } catch (const failure& f) {
            EXPECT_EQ(f.message, "frame 7") << workers << " workers";
        }
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << workers << " workers";
    }
}

TEST(FramePipeline, FailureOfUseStopsTheWorkers)
{
    for (int workers : {1, 2, 4}) {
        std::atomic<int> made{0};
        EXPECT_THROW(make_frames_in_order(
                         1000,
                         [&](int i) {
                             ++made;
                             return frame_of(i);
                         },
                         [](int i, const picture&) {
                             if (i == 3)
                                 throw std::runtime_error("disk full");
                         },
                         workers),
                     std::runtime_error);
        // Frames 0 .. 3, and at most the slots' worth beyond.
        EXPECT_LE(made.load(), 4 + 2 * workers) << workers << " workers";
    }
}

// Frames are made side by side, one a thread, only while the frames in
// flight, 2 a worker, fit in frames_in_flight_bytes; larger ones fewer
// at a time, one at least however large.
TEST(FramePipeline, WorkersKeepTheFramesInFlightWithinTheirBytes)
{
    const std::size_t budget = frames_in_flight_bytes;
    const struct {
        int threads;
        std::size_t frame_bytes;
        int workers;
    } cases[] = {
        {16, budget / 4, 2},   // 4 frames: 2 workers
        {16, budget / 16, 8},  // 16 frames: 8
        {16, budget / 5, 2},   // 5 frames: still 2
        {3, budget / 16, 3},   // as many as the threads
        {16, budget / 2, 1},   // 2 frames: 1
        {16, budget, 1},       // 1 at least
        {16, budget * 4, 1},
        {5, 1, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame_workers(c.threads, c.frame_bytes), c.workers)
            << c.threads << " threads, frames of " << c.frame_bytes << " bytes";
}

}  // namespace
