// Windows of the Linux platform beyond the conformance suite: armed failures, the SDL window
// behind a window, creation without a display, handles never given twice, Reset.
#include "window_fixture.h"

#include "sdl/video_glue.h"

#include <cstdlib>
#include <set>

namespace {

using UserWindows = WindowTest;

TEST_F(UserWindows, ArmedFailuresFailOnceWithTheArmedErrorAfterTheSkippedCalls)
{
    // The last argument is the number of calls to let through first: "a" registers, "b" fails with
    // 1234, and the next try succeeds.
    platform_testing::FailCall("RegisterClassA", 1234, 1);
    EXPECT_NE(Register("a"), 0) << "the skipped call succeeds";
    // Cleared so that 1234 can only come from the failing call.
    SetLastError(0);
    EXPECT_EQ(Register("b"), 0);
    EXPECT_EQ(GetLastError(), 1234u);
    // The same name works now, so the failed call left no class "b" behind.
    EXPECT_NE(Register("b"), 0) << "the failure is spent";

    // Without a skip count the very next call fails.
    platform_testing::FailCall("CreateWindowExA", ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(0);
    EXPECT_EQ(
        CreateWindowExA(0, "a", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    // SetUp emptied the log and registering a class sends nothing, so even a lone WM_NCCREATE
    // would show up here.
    EXPECT_TRUE(ReceivedLog().empty()) << "a failed creation sends nothing";
    EXPECT_NE(
        CreateWindowExA(0, "a", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr),
        nullptr);
}

TEST_F(UserWindows, CreateWindowSendsCreationMessagesAndMakesAHiddenWindowOfTheGivenSize)
{
    ASSERT_NE(Register("game", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), 0);
    HWND hwnd = CreateWindowExA(0, "game", "game", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr,
                                instance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // The comparison covers the order too: a procedure may count on WM_CREATE coming before its
    // first WM_SIZE and WM_MOVE.
    EXPECT_EQ(Names(ReceivedKinds()), "WM_NCCREATE WM_NCCALCSIZE WM_CREATE WM_SIZE WM_MOVE");
    EXPECT_TRUE(IsWindow(hwnd));
    // GetWindowLongA returns a LONG, so the handle is narrowed the same way before comparing.
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_HINSTANCE),
              static_cast<LONG>(reinterpret_cast<uintptr_t>(instance)));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), WS_POPUP)
        << "hidden: no WS_VISIBLE";
    // This asks for the size of the SDL window behind the handle, not for the size user32
    // remembers.
    int width = 0, height = 0;
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

// The stopped video and the changed environment stay in the child process, so later tests keep
// their display. The child's exit code says whether the handle was null, and the pattern must
// match what it wrote to stderr.
TEST_F(UserWindows, CreateWindowWithoutADisplayFailsAndSaysWhy)
{
    // A process of its own: SDL video must start again with a driver that cannot start.
    EXPECT_EXIT(
        {
            platform_testing::StopVideo();
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            platform_testing::Reset();
            Register("game");
            HWND hwnd = CreateWindowExA(0, "game", "g", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                        instance, nullptr);
            std::exit(hwnd == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "platform: no display: .+");
}

TEST_F(UserWindows, WindowHandlesAreNeverReused)
{
    // The set outlives each Reset, so all 60 handles of the three rounds must differ, not just the
    // 20 within one round.
    std::set<HWND> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            HWND hwnd = MakeWindow();
            EXPECT_TRUE(seen.insert(hwnd).second) << "handle came back: " << hwnd;
            // Destroying the window at once would free its handle for the next creation if handles
            // were recycled.
            DestroyWindow(hwnd);
        }
        platform_testing::Reset();
    }
}

TEST_F(UserWindows, ResetStartsTheCursorCounterAgain)
{
    // The counter starts at 0 and each hide lowers it by one and returns the new value. Without
    // the Reset below, the third call would give -3.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    platform_testing::Reset();
    EXPECT_EQ(ShowCursor(FALSE), -1) << "Reset starts the counter again";
}

}  // namespace
