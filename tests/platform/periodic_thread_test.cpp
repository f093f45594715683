#include "platform/periodic_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vorn {
namespace {

// Ticks keep coming on another thread, and none comes once the object is gone.
TEST(PeriodicThread, TicksUntilDestroyed)
{
    std::atomic<int> ticks{0};
    std::atomic<bool> elsewhere{false};
    const std::thread::id caller = std::this_thread::get_id();
    {
        CPeriodicThread ticker(1, [&] {
            elsewhere = std::this_thread::get_id() != caller;
            ++ticks;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ticks < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int seen = ticks;
    EXPECT_GE(seen, 3);
    EXPECT_TRUE(elsewhere);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks, seen);
}

// A long period never delays the end: destruction wakes the thread.
TEST(PeriodicThread, DestructionDoesNotWaitForThePeriod)
{
    const auto start = std::chrono::steady_clock::now();
    int ticks = 0;
    { CPeriodicThread ticker(600000, [&] { ++ticks; }); }
    EXPECT_EQ(ticks, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

}  // namespace
}  // namespace vorn
