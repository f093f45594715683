#include "platform/parallel_jobs.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <memory>
#include <vector>

namespace vorn {
namespace {

// Restores the default thread cap when a test ends.
struct TLimitGuard {
    ~TLimitGuard() { SetParallelThreadLimit(0); }
};

TEST(ParallelJobs, EveryIndexRunsOnceAtEveryCap)
{
    TLimitGuard guard;
    for (int32_t limit : {1, 2, 0}) {
        SetParallelThreadLimit(limit);
        for (int32_t count : {0, 1, 3, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            ParallelFor(count, [&](int32_t i) { runs[static_cast<size_t>(i)].fetch_add(1); });
            for (int32_t i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << limit << " " << i;
        }
    }
}

TEST(ParallelJobs, CapOfOneKeepsEveryJobOnTheCaller)
{
    TLimitGuard guard;
    SetParallelThreadLimit(1);
    EXPECT_EQ(ParallelThreadCount(), 1);
    const pthread_t caller = pthread_self();
    std::atomic<int> elsewhere{0};
    ParallelFor(64, [&](int32_t) { elsewhere += pthread_equal(pthread_self(), caller) ? 0 : 1; });
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(ParallelJobs, CallsFromInsideJobsAndFromOtherThreadsComplete)
{
    std::atomic<int> inner{0};
    ParallelFor(8, [&](int32_t) { ParallelFor(8, [&](int32_t) { ++inner; }); });
    EXPECT_EQ(inner.load(), 64);

    // Two threads calling at once: one holds the workers, the other runs alone.
    std::atomic<int> total{0};
    auto work = [](void* arg) -> void* {
        auto& sum = *static_cast<std::atomic<int>*>(arg);
        for (int round = 0; round < 50; ++round) ParallelFor(16, [&](int32_t) { ++sum; });
        return nullptr;
    };
    pthread_t other;
    ASSERT_EQ(pthread_create(&other, nullptr, work, &total), 0);
    work(&total);
    pthread_join(other, nullptr);
    EXPECT_EQ(total.load(), 2 * 50 * 16);
}

TEST(ParallelJobs, NoJobOutlivesItsCall)
{
    // Many short calls in a row, each job writing into memory its call owns
    // and frees on return: a worker that joined a call late, or ran a job
    // of a call that had returned, would write where the sanitizer sees it
    // or leave a count wrong.
    TLimitGuard guard;
    for (int32_t limit : {2, 0}) {
        SetParallelThreadLimit(limit);
        for (int round = 0; round < 2000; ++round) {
            const int32_t count = 1 + round % 5;
            auto runs = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(count));
            ParallelFor(count, [&](int32_t i) { runs[static_cast<size_t>(i)].fetch_add(1); });
            for (int32_t i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << round << " " << i;
        }
    }
}

}  // namespace
}  // namespace vorn
