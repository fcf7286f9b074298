// timeGetTime of the Linux platform: milliseconds of the monotonic clock in 32 bits, and
// the test hook that freezes it.
#include <mmsystem.h>

#include "testing.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

DWORD MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

TEST(Clock, IsTheMonotonicClockInMilliseconds)
{
    platform_testing::Reset();
    DWORD before = MonotonicMs();
    DWORD t = timeGetTime();
    DWORD after = MonotonicMs();
    EXPECT_LE(t - before, after - before)
        << "between two readings of the monotonic clock (mod 2^32)";
    Sleep(20);
    EXPECT_GE(timeGetTime() - t, 20u);
}

TEST(Clock, SetClockFreezesItUntilReleased)
{
    platform_testing::Reset();
    platform_testing::SetClock(0xFFFFFFF0u);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    Sleep(5);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    platform_testing::ReleaseClock();
    EXPECT_LE(timeGetTime() - MonotonicMs(), 1u);
    platform_testing::SetClock(5);
    platform_testing::Reset();
    EXPECT_NE(timeGetTime(), 5u) << "Reset lets the clock run";
}

}  // namespace
