// koch-render's frames made on several threads and used in order
// (zoom/in_order.h): every item once, in turn, and a failure stops
// the rest and reaches the caller in the failing item's turn.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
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

}  // namespace
