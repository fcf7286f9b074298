// The message queue: PeekMessageA's order and filters, the quit message, timers on the real
// clock, dispatching, TranslateMessage on messages that are no key presses.
#include "recording_window.h"

namespace {

using MessageQueue = RecordingWindowTest;

TEST_F(MessageQueue, NoRemoveLeavesMessagesAndTheQuitFlagInPlace)
{
    HWND hwnd = MakeWindow();
    Pump();
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    }
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(msg.wParam, 3u);
    }
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "removing WM_QUIT clears the flag";
}

TEST_F(MessageQueue, WindowAndRangeFilters)
{
    HWND a = MakeWindow(), b = MakeWindow();
    struct Case {
        const char* name;
        HWND filter;
        UINT first, last;
        std::vector<UINT> expected;
    } cases[] = {
        {"everything",
         nullptr,
         WM_USER,
         WM_USER + 3,
         {WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_QUIT}},
        {"window a", a, WM_USER, WM_USER + 3, {WM_USER, WM_USER + 2, WM_QUIT}},
        {"window b", b, WM_USER, WM_USER + 3, {WM_USER + 1, WM_QUIT}},
        {"thread messages", reinterpret_cast<HWND>(-1), 0, 0, {WM_USER + 3, WM_QUIT}},
        {"range", nullptr, WM_USER + 1, WM_USER + 2, {WM_USER + 1, WM_USER + 2, WM_QUIT}},
        {"window a in range", a, WM_USER + 1, WM_USER + 5, {WM_USER + 2, WM_QUIT}},
    };
    // The quit message passes every filter, after what the filter lets through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pump();
        PostMessageA(a, WM_USER, 0, 0);
        PostMessageA(b, WM_USER + 1, 0, 0);
        PostMessageA(a, WM_USER + 2, 0, 0);
        PostMessageA(nullptr, WM_USER + 3, 0, 0);
        PostQuitMessage(0);
        std::vector<UINT> got;
        MSG msg;
        while (PeekMessageA(&msg, c.filter, c.first, c.last, PM_REMOVE)) got.push_back(msg.message);
        EXPECT_EQ(Names(got), Names(c.expected));
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    }
    SetLastError(0);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, reinterpret_cast<HWND>(0x5151), 0, 0, PM_REMOVE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Timers on the real clock: one WM_TIMER once due, after what was posted, never while not due,
// none once killed.
TEST_F(MessageQueue, TimersFireWhenDueAfterPostedMessagesAndDieWithKillTimer)
{
    HWND hwnd = MakeWindow();
    Pump();
    // A period well above the few milliseconds an idle PeekMessageA may wait on this platform.
    EXPECT_EQ(SetTimer(hwnd, 5, 100, nullptr), 5u);
    Sleep(150);
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostQuitMessage(1);
    std::vector<MSG> got = Drain({WM_USER, WM_QUIT, WM_TIMER});
    EXPECT_EQ(Names(Kinds(got)), "0x0400 WM_QUIT WM_TIMER")
        << "posted, then the quit, then one timer";
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].wParam, 5u);
    EXPECT_EQ(got[2].hwnd, hwnd);

    EXPECT_TRUE(KillTimer(hwnd, 5));
    Sleep(30);
    EXPECT_TRUE(Drain({WM_TIMER}).empty()) << "a killed timer sends nothing";
    EXPECT_FALSE(KillTimer(hwnd, 5));

    EXPECT_EQ(SetTimer(hwnd, 6, 100000, nullptr), 6u);
    EXPECT_TRUE(Drain({WM_TIMER}).empty()) << "not due yet";
    EXPECT_TRUE(KillTimer(hwnd, 6));
}

TEST_F(MessageQueue, TimersDieWithTheirWindow)
{
    HWND hwnd = MakeWindow();
    SetTimer(hwnd, 1, 10, nullptr);
    DestroyWindow(hwnd);
    Sleep(40);
    EXPECT_TRUE(Drain({WM_TIMER}).empty());
}

int g_timerProcCalls = 0;
void CALLBACK CountingTimerProc(HWND, UINT message, UINT_PTR id, DWORD)
{
    if (message == WM_TIMER && id == 2) ++g_timerProcCalls;
}

TEST_F(MessageQueue, DispatchCallsTheTimerProcedureInsteadOfTheWindowProcedure)
{
    HWND hwnd = MakeWindow();
    Pump();
    g_timerProcCalls = 0;
    SetTimer(hwnd, 2, 100, CountingTimerProc);
    Sleep(150);
    std::vector<MSG> timers = Drain({WM_TIMER});
    ASSERT_EQ(timers.size(), 1u);
    ReceivedLog().clear();
    DispatchMessageA(&timers[0]);
    EXPECT_EQ(g_timerProcCalls, 1);
    EXPECT_TRUE(ReceivedOf({WM_TIMER}).empty());
    KillTimer(hwnd, 2);
}

TEST_F(MessageQueue, DispatchCallsTheWindowProcedureAndNothingForADestroyedWindow)
{
    HWND hwnd = MakeWindow();
    Pump();
    Answers() = {{WM_USER, 99}};
    PostMessageA(hwnd, WM_USER, 8, 9);
    std::vector<MSG> got = Drain({WM_USER});
    ASSERT_EQ(got.size(), 1u);
    ReceivedLog().clear();
    EXPECT_EQ(DispatchMessageA(&got[0]), 99);
    ASSERT_EQ(ReceivedOf({WM_USER}).size(), 1u);
    EXPECT_EQ(ReceivedOf({WM_USER})[0].wParam, 8u);

    PostMessageA(hwnd, WM_USER, 0, 0);
    got = Drain({WM_USER});
    ASSERT_EQ(got.size(), 1u);
    DestroyWindow(hwnd);
    ReceivedLog().clear();
    EXPECT_EQ(DispatchMessageA(&got[0]), 0);
    EXPECT_TRUE(ReceivedLog().empty());
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageQueue, TranslateMessageOnOtherMessagesDoesNothing)
{
    HWND hwnd = MakeWindow();
    Pump();
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = WM_MOUSEMOVE;
    EXPECT_FALSE(TranslateMessage(&msg));
    msg.message = WM_KEYUP;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(TranslateMessage(&msg)) << "key messages report TRUE";
    EXPECT_TRUE(Drain({WM_CHAR}).empty()) << "a release makes no character";
}

}  // namespace

namespace {

using GetMessageQueue = RecordingWindowTest;

TEST_F(GetMessageQueue, TakesPostedMessagesInOrderAndAnswersFalseForQuit)
{
    HWND hwnd = MakeWindow();
    Pump();
    PostMessageA(hwnd, WM_USER, 1, 0);
    PostMessageA(hwnd, WM_USER + 1, 2, 0);
    PostQuitMessage(7);
    MSG msg{};
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "all three were removed";
}

TEST_F(GetMessageQueue, WaitsForATimerThatIsNotDueYet)
{
    HWND hwnd = MakeWindow();
    Pump();
    ASSERT_NE(SetTimer(hwnd, 5, 30, nullptr), 0u);
    MSG msg{};
    EXPECT_EQ(GetMessageA(&msg, hwnd, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 5u);
    KillTimer(hwnd, 5);
}

TEST_F(GetMessageQueue, AnswersMinusOneForAWindowThatDoesNotExist)
{
    HWND hwnd = MakeWindow();
    DestroyWindow(hwnd);
    Pump();
    MSG msg{};
    SetLastError(0);
    EXPECT_EQ(GetMessageA(&msg, hwnd, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
