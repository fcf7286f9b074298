// The frame-rate meter on a clock the test sets: zero for nine calls, the first update measured
// from time 0, the average over each ten calls after it, the wrap of the millisecond counter
// and ten calls within one tick.
#include "app/utility.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <vector>

// Every call of timeGetTime in this program comes here (the link wraps it).
namespace {
int ClockReads = 0;
}
extern "C" DWORD __real_timeGetTime(void);
extern "C" DWORD __wrap_timeGetTime(void)
{
    ++ClockReads;
    return __real_timeGetTime();
}

namespace {

class FpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_testing::Reset();
        FpsFrames = FpsValue = 0;
        FpsStartTime = FpsEndTime = 0;
    }
    void TearDown() override { platform_testing::Reset(); }

    // Calls GetFps ten times with the clock at `ms` and gives what each call returned.
    static std::vector<int> TenFramesAt(DWORD ms)
    {
        platform_testing::SetClock(ms);
        std::vector<int> shown;
        for (int i = 0; i < 10; ++i) shown.push_back(GetFps());
        return shown;
    }
};

TEST_F(FpsTest, ZeroForNineCallsThenTenFramesOverTheSecondsSinceTimeZero)
{
    const struct {
        DWORD clock;
        int first;
    } cases[] = {
        {2000, 5},                // 10 / 2 s
        {500, 20},    {3, 3333},  // truncated toward zero
        {9999, 1},                // 1.0001 frames per second
        {10001, 0},               // more than ten seconds since the counter started
        {3000000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "clock " << c.clock << " ms");
        SetUp();
        const std::vector<int> shown = TenFramesAt(c.clock);
        EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, c.first}));
        EXPECT_EQ(FpsFrames, 0);
    }
}

TEST_F(FpsTest, FromTheTwentiethCallTheAverageOfTheLastTenFrames)
{
    TenFramesAt(60000);
    EXPECT_EQ(TenFramesAt(60100), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 100}));
    EXPECT_EQ(TenFramesAt(60350),
              (std::vector<int>{100, 100, 100, 100, 100, 100, 100, 100, 100, 40}));
    EXPECT_EQ(TenFramesAt(60353).back(), 3333);
}

TEST_F(FpsTest, TheClockIsReadOnlyOnTheTenthCall)
{
    platform_testing::SetClock(5000);
    std::vector<int> readsAfterCall;
    ClockReads = 0;
    for (int i = 0; i < 20; ++i) {
        GetFps();
        readsAfterCall.push_back(ClockReads);
    }
    EXPECT_EQ(readsAfterCall,
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));

    // Clock changes during calls 21 to 29 do not count; the window ends at call 30's reading.
    for (int i = 0; i < 9; ++i) {
        platform_testing::SetClock(5000 + 1000 * static_cast<DWORD>(i));
        EXPECT_EQ(GetFps(), 10000) << "ten frames within one tick of the clock";
    }
    platform_testing::SetClock(5200);
    EXPECT_EQ(GetFps(), 50);
}

TEST_F(FpsTest, ElapsedTimeSurvivesTheWrapOfTheMillisecondCounter)
{
    TenFramesAt(0xFFFFFF9Cu);  // 100 ms before the wrap
    EXPECT_EQ(TenFramesAt(100).back(), 50) << "200 ms across the wrap";
    EXPECT_EQ(FpsStartTime, 0xFFFFFF9Cu);
    EXPECT_EQ(FpsEndTime, 100u);
}

TEST_F(FpsTest, TenFramesWithinOneTickCountTheTickAsOneMillisecond)
{
    TenFramesAt(7000);
    EXPECT_EQ(TenFramesAt(7000).back(), 10000);
    EXPECT_EQ(TenFramesAt(7001).back(), 10000) << "one tick is the same rate";
    EXPECT_EQ(TenFramesAt(7003).back(), 5000);
}

}  // namespace
