// The hold of each stage, on the fake clock: every reading the busy wait
// takes is counted, so a hold a millisecond too long or too short shows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/pass.h"
#include "app/state.h"
#include "fake_clock.h"
#include "gl_double.h"

namespace {

using namespace std::chrono_literals;

std::string steps_of(std::chrono::microseconds step)
{
    return "steps of " + std::to_string(step.count()) + " us";
}

// delay(ticks) reads the clock once, then reads it until a reading is at
// least `ticks` ms past the first; that reading is its last.
TEST(Delay, EndsOnTheFirstReadingAtOrPastTheTicks)
{
    const struct {
        int ticks;
        std::chrono::microseconds step;
        std::size_t readings;  // the first one included
    } cases[] = {
        {500, 1ms, 501},     // 0, 1, ..., 499, 500
        {500, 7ms, 73},      // 0, 7, ..., 497, 504 = 72 * 7
        {500, 1500us, 335},  // 333 * 1.5 = 499.5 falls short, 334 * 1.5 = 501 ends it
        {500, 500ms, 2},     // 0, 500
        {500, 499ms, 3},     // 0, 499, 998
        {30, 7ms, 6},        // 0, 7, 14, 21, 28, 35
        {1, 1ms, 2},         // 0, 1
        {1, 2s, 2},          // 0, 2000
        {0, 1ms, 1},         // read, and no wait
        {-20, 1ms, 1},
    };
    for (const auto& c : cases) {
        fake_clock::reset(c.step);
        delay(c.ticks);
        EXPECT_EQ(fake_clock::readings.size(), c.readings) << "delay(" << c.ticks << ") at " << steps_of(c.step);
    }
}

// A stage is held once it is drawn and flushed: depth 1 for two holds of
// 500 ms, every other stage, the finished curve included, for one. Depth
// 1's second hold starts with the reading after the one that ended the
// first, so at steps of 1 ms depth 1 ends at 1001 ms, not 1000.
TEST(Hold, EachStageIsHeldOnceDrawnAndFlushed)
{
    const struct {
        int depth;
        std::chrono::microseconds step;
        std::size_t readings;  // the first one included
    } cases[] = {
        {1, 1ms, 1002},  // 0 .. 500, then 501 .. 1001
        {1, 7ms, 146},   // 0 .. 504 (73), then 511 .. 1015 (73): 1015 is the first at or past 1011
        {1, 3ms, 336},   // 0 .. 501 (168), then 504 .. 1005 (168): 1005 is the first at or past 1004
        {0, 1ms, 501},   // 0 .. 500
        {2, 1ms, 501},
        {2, 7ms, 73},    // 0 .. 504
        {7, 1ms, 501},   // preset 1's deepest stage, the finished curve
        {7, 7ms, 73},
    };
    for (const auto& c : cases) {
        const std::string what = "depth " + std::to_string(c.depth) + " at " + steps_of(c.step);
        gl_double::reset();
        apply_preset(1);
        nn = c.depth;
        fake_clock::reset(c.step);
        iteration();
        EXPECT_EQ(fake_clock::readings.size(), c.readings) << what;
        ASSERT_FALSE(gl_double::calls.empty());
        EXPECT_EQ(gl_double::calls.back().name, "glFlush") << what;
        std::size_t early = 0;  // readings taken before the last GL call
        for (const fake_clock::reading& r : fake_clock::readings)
            early += r.gl_calls != gl_double::calls.size();
        EXPECT_EQ(early, 0u) << what;
    }
}

}  // namespace
