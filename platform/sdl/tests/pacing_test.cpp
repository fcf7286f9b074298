// Pacing on the Linux platform: max_fps holds presents to deadlines one period apart (so 60
// is 60.0 a second, not 62.5), and an idle program's empty PeekMessageA waits for the next
// event instead of returning at once, with the same messages as before.
#include "user32/tests/window_fixture.h"

#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Pacing : public WindowTest {
protected:
    void TearDown() override
    {
        SDL_FreeSurface(image);
        unsetenv("GAMELAYER_MAX_FPS");
        WindowTest::TearDown();
    }
    // A full-screen window showing an 800x600 image, with max_fps set to `fps`.
    HWND ModeWindow(const char* fps)
    {
        setenv("GAMELAYER_MAX_FPS", fps, 1);
        platform_testing::Reset();
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
        EXPECT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        image = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
        return hwnd;
    }
    SDL_Surface* image = nullptr;
};

// Sleeping never ends early, so the lower bounds below are exact: at 60 a second, 30 periods
// are 500 ms; whole milliseconds (16 a frame) would give 480.
TEST_F(Pacing, MaxFpsHoldsPresentsToDeadlinesOnePeriodApart)
{
    HWND hwnd = ModeWindow("60");
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 31; ++i) platform_sdl::video::Present(hwnd, image);
    EXPECT_GE(MillisecondsSince(start), 499.9);
}

// A present that comes late (after a stall) starts the count afresh: the frames after it do
// not rush to make up for the ones it missed.
TEST_F(Pacing, AfterAStallFramesAreStillAPeriodApart)
{
    HWND hwnd = ModeWindow("50");
    platform_sdl::video::Present(hwnd, image);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 6; ++i) platform_sdl::video::Present(hwnd, image);
    EXPECT_GE(MillisecondsSince(start), 99.9);
}

class IdleWait : public WindowTest {};

TEST_F(IdleWait, AnEmptyPeekWaitsOnlyWhileNoWindowIsActiveOrItIsMinimised)
{
    struct Case {
        const char* what;
        int show;  // ShowWindow's command, or -1 for a window never shown
        bool pushMinimized;
        int waits;
    } cases[] = {
        {"an active window", SW_SHOWNORMAL, false, 0},
        {"no window shown", -1, false, 1},
        {"an active window shown minimised", SW_SHOWMINIMIZED, false, 1},
        {"a window minimised by the user", SW_SHOWNORMAL, true, 1},
        {"a window shown without activation", SW_SHOWNOACTIVATE, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform_testing::Reset();
        HWND hwnd = MakeWindow();
        if (c.show >= 0) ShowWindow(hwnd, c.show);
        if (c.pushMinimized) platform_testing::PushMinimized(true);
        Drain();
        int before = platform_sdl::video::IdleWaitCount();
        MSG msg;
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(platform_sdl::video::IdleWaitCount() - before, c.waits);
    }
}

TEST_F(IdleWait, AnIdleProgramGetsTheSameMessages)
{
    HWND hwnd = MakeWindow();  // never shown: nothing is active
    PostMessageA(hwnd, WM_USER + 1, 7, 8);
    int before = platform_sdl::video::IdleWaitCount();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(platform_sdl::video::IdleWaitCount(), before) << "a queued message is taken at once";

    // An event that comes while the queue is empty is the message the same call returns.
    platform_testing::PushMouseMotion(10, 20);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(msg.lParam, MAKELPARAM(10, 20));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
