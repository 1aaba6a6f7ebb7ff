// koch-render's frames made on several threads and used in order
// (zoom/in_order.h): every item once, in turn, and a failure stops
// the rest and reaches the caller in the failing item's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "zoom/in_order.h"

namespace {

TEST(InOrder, UsesEveryItemOnceInTurnOnAnyThreadCount)
{
    for (const int n : {0, 1, 7, 40})
        for (const int threads : {1, 2, 3, 8}) {
            std::vector<int> used;
            in_order<std::string>(
                n, threads, [](int i) { return std::to_string(i * i); },
                [&](int i, const std::string& item) {
                    EXPECT_EQ(item, std::to_string(i * i));
                    used.push_back(i);
                });
            std::vector<int> want(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                want[static_cast<std::size_t>(i)] = i;
            EXPECT_EQ(used, want) << n << " items, " << threads << " threads";
        }
}

TEST(InOrder, AFailureStopsTheRestInItsTurn)
{
    for (const int threads : {1, 2, 3, 8})
        for (const bool in_make : {true, false}) {
            std::vector<int> used;
            std::atomic<int> made{0};
            const auto make = [&](int i) {
                ++made;
                if (in_make && i == 5)
                    throw std::runtime_error("make 5");
                return i;
            };
            const auto use = [&](int i, int item) {
                if (!in_make && i == 5)
                    throw std::runtime_error("use 5");
                used.push_back(item);
            };
            try {
                in_order<int>(1000, threads, make, use);
                ADD_FAILURE() << "no failure came through";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), in_make ? "make 5" : "use 5");
            }
            EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 3, 4})) << threads << " threads";
            // At most 2 * threads items ahead of item 5.
            EXPECT_LE(made.load(), 6 + 2 * threads) << threads << " threads";
        }
}

// On workers of their own, even one: every item made off the calling
// thread, used in turn, and none made more than `ahead` items beyond the
// one in use. The use is slow, so the workers run ahead to the bound.
TEST(InOrderOnWorkers, MakesOffTheCallingThreadWithinItsWindow)
{
    for (const int workers : {1, 2, 3})
        for (const int ahead : {1, 2, 5}) {
            const std::thread::id caller = std::this_thread::get_id();
            std::atomic<int> done{0}, most_ahead{-1}, on_caller{0};
            std::vector<int> used;
            in_order_on_workers<int>(
                30, workers, ahead,
                [&](int i) {
                    on_caller += std::this_thread::get_id() == caller;
                    // Items 0 .. done - 1 are used: the one in use is done at the least.
                    for (int beyond = i - done.load(), seen = most_ahead.load();
                         beyond > seen && !most_ahead.compare_exchange_weak(seen, beyond);) {
                    }
                    return 3 * i;
                },
                [&](int i, int item) {
                    EXPECT_EQ(item, 3 * i);
                    used.push_back(i);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    done = i + 1;
                });
            std::vector<int> want(30);
            for (int i = 0; i < 30; ++i)
                want[static_cast<std::size_t>(i)] = i;
            EXPECT_EQ(used, want) << workers << " workers, " << ahead << " ahead";
            EXPECT_EQ(on_caller.load(), 0) << workers << " workers, " << ahead << " ahead";
            EXPECT_LE(most_ahead.load(), ahead) << workers << " workers, " << ahead << " ahead";
            EXPECT_GE(most_ahead.load(), 1) << workers << " workers, " << ahead << " ahead";
        }
}

// A failure of making on a single worker reaches the caller in its turn.
TEST(InOrderOnWorkers, AFailureOnOneWorkerComesInItsTurn)
{
    std::vector<int> used;
    try {
        in_order_on_workers<int>(
            100, 1, 1,
            [](int i) {
                if (i == 4)
                    throw std::runtime_error("make 4");
                return i;
            },
            [&](int i, int) { used.push_back(i); });
        ADD_FAILURE() << "no failure came through";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "make 4");
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
