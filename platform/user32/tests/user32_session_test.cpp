// SIGTERM and SIGHUP become WM_CLOSE for every top-level window, taken by the event path in
// the next PeekMessageA, also while the program rests; once only: a second one ends the
// program. A disposition the game or its parent chose (ignored, handled) stays.
#include "user32/tests/window_fixture.h"

#include "sdl/sdl_internal.h"

#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

class EndSignalTest : public WindowTest {
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
    }

    static std::vector<HWND> Closed(const std::vector<MSG>& messages)
    {
        std::vector<HWND> closed;
        for (const MSG& m : messages)
            if (m.message == WM_CLOSE) closed.push_back(m.hwnd);
        return closed;
    }

    static bool AtDefault(int signal)
    {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        return !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL;
    }
};

TEST_F(EndSignalTest, TerminationOrHangupAsksEveryTopLevelWindowToCloseOnce)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        platform_testing::Reset();
        HWND first = MakeShownWindow();
        HWND second = MakeWindow();  // hidden: it is asked too
        Drain();
        ASSERT_FALSE(AtDefault(signal)) << "watched from the first window on";
        raise(signal);
        EXPECT_TRUE(AtDefault(signal)) << "a second one ends the program";
        EXPECT_EQ(Closed(Drain()), (std::vector<HWND>{first, second}));
        EXPECT_TRUE(Closed(Drain()).empty()) << "once";

        // The default procedure destroys the window, as after any close request.
        PostMessageA(first, WM_CLOSE, 0, 0);
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        DefWindowProcA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        EXPECT_FALSE(IsWindow(first));
    }
}

TEST_F(EndSignalTest, ASecondSignalEndsTheProgramAtOnce)
{
    EXPECT_EXIT(
        {
            MakeShownWindow();
            raise(SIGTERM);
            raise(SIGTERM);  // before the first is taken
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(
        {
            MakeShownWindow();
            raise(SIGTERM);
            std::exit(Closed(Drain()).size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

int g_gameHandled = 0;

TEST_F(EndSignalTest, ADispositionOfTheGameOrItsParentStays)
{
    std::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
    std::signal(SIGTERM, [](int) { ++g_gameHandled; });
    platform_testing::Reset();
    MakeShownWindow();
    Drain();
    struct sigaction hangup {};
    sigaction(SIGHUP, nullptr, &hangup);
    EXPECT_EQ(hangup.sa_handler, SIG_IGN);
    raise(SIGHUP);
    raise(SIGTERM);
    EXPECT_EQ(g_gameHandled, 1);
    EXPECT_TRUE(Closed(Drain()).empty());
}

// A program at rest (minimised, so PeekMessageA waits for events) gets the close request of a
// signal sent from outside; one pending is taken without a wait.
TEST_F(EndSignalTest, AProgramAtRestIsAskedToClose)
{
    HWND hwnd = MakeShownWindow();
    platform_testing::PushMinimized(true);
    Drain();
    std::thread sender([] { kill(getpid(), SIGTERM); });
    MSG msg{};
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) || msg.message != WM_CLOSE) {}
    sender.join();
    EXPECT_EQ(msg.hwnd, hwnd);

    platform_testing::Reset();
    MakeShownWindow();
    platform_testing::PushMinimized(true);
    Drain();
    raise(SIGHUP);
    int before = platform_sdl::video::IdleWaitCount();
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(platform_sdl::video::IdleWaitCount(), before)
        << "no wait while a close request is pending";
}

}  // namespace
