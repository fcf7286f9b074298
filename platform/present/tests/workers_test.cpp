// The kept threads that share out the bands of a scale.
#include "present/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Workers, EveryPartRunsOnceInEachOfManyRuns)
{
    // Runs of every size from one part to many more than there are threads, back to back, so
    // that helpers still finishing one run meet the next: each part of each run exactly once.
    for (int helpers : {0, 1, 3}) {
        platform_present::Workers workers(helpers);
        for (int run = 0; run < 400; ++run) {
            const int count = 1 + run % 23;
            std::vector<std::atomic<int>> seen(count);
            workers.Run(count, [&](int i) {
                if (i % 5 == 0) std::this_thread::yield();
                seen[i].fetch_add(1);
            });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(seen[i].load(), 1) << "part " << i << " of " << count << ", run " << run
                                             << ", " << helpers << " helpers";
        }
    }
}

TEST(Workers, TheHelpersShareTheWork)
{
    // Parts that wait for one another can only finish when they run on different threads.
    platform_present::Workers workers(1);
    std::atomic<int> arrived{0};
    workers.Run(2, [&](int) {
        arrived.fetch_add(1);
        while (arrived.load() < 2) std::this_thread::yield();
    });
    EXPECT_EQ(arrived.load(), 2);
}

}  // namespace
