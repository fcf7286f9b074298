// winmm's clock: timeGetTime advances in milliseconds with the other clocks; timer periods.
#include <windows.h>
#include <mmsystem.h>

#include "support/conformance.h"

namespace {

TEST(TimeGetTime, AdvancesInMillisecondsWithThePerformanceCounter)
{
    LARGE_INTEGER frequency{}, before{}, after{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    DWORD start = timeGetTime();
    Sleep(50);
    DWORD elapsed = timeGetTime() - start;
    QueryPerformanceCounter(&after);
    int64_t counterMs = (after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart;
    EXPECT_GE(elapsed, 49u) << "Sleep(50) lasts at least 50 ms (1 ms for rounding)";
    EXPECT_LE(static_cast<int64_t>(elapsed), counterMs + 1);

    DWORD previous = timeGetTime();
    for (int i = 0; i < 1000; ++i) {
        DWORD now = timeGetTime();
        ASSERT_LT(now - previous, 0x80000000u) << "never goes back";
        previous = now;
    }
}

TEST(TimeGetTime, TimerPeriodsBeginAndEndInPairs)
{
    EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR)) << "periods nest";
    EXPECT_EQ(timeBeginPeriod(5), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(5), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO))
        << "below the 1 ms minimum";
    EXPECT_EQ(timeEndPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));

    timeBeginPeriod(1);
    DWORD start = timeGetTime();
    Sleep(5);
    EXPECT_GE(timeGetTime() - start, 4u);
    timeEndPeriod(1);
}

}  // namespace
