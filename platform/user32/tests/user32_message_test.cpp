// The message queue of the Linux platform on a clock the tests set: order and timers, the
// input the event path queues, TranslateMessage's characters in Windows-1251, Reset.
#include "window_fixture.h"

namespace {

using MessageQueueOnASetClock = WindowTest;

TEST_F(MessageQueueOnASetClock, PostedThenQuitThenTimerOneMessagePerCall)
{
    HWND hwnd = MakeWindow();
    // Set at 1000 with a period of 1000, the timer is due from 2000, so at 2500 it is already
    // overdue before anything is posted.
    platform_testing::SetClock(1000);
    SetTimer(hwnd, 1, 1000, nullptr);
    platform_testing::SetClock(2500);  // the timer is due
    // Quit is asked for before the two posts and still has to arrive after them: it waits until
    // the posted messages are gone.
    PostQuitMessage(7);
    PostMessageA(hwnd, WM_USER, 1, 2);
    PostMessageA(hwnd, WM_USER + 1, 3, 4);

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    // The time stamp comes from the set clock, which read 2500 when the message was posted.
    EXPECT_EQ(msg.time, 2500u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    // WM_QUIT belongs to the thread, not to a window.
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the timer is not due again yet";
}

TEST_F(MessageQueueOnASetClock, QuitComesAfterInputAlreadyQueued)
{
    // The window is shown, and so active, to give the pushed key a window to go to.
    MakeShownWindow();
    platform_testing::PushKey('A', true);
    PostQuitMessage(0);
    EXPECT_EQ(Names(Kinds(Drain())), "WM_KEYDOWN WM_QUIT");
}

TEST_F(MessageQueueOnASetClock, TimersFireWhenDueOnlyWhenNothingElseIsQueuedAndDieWithKillTimer)
{
    HWND hwnd = MakeWindow();
    platform_testing::SetClock(10000);
    EXPECT_NE(SetTimer(hwnd, 5, 1000, nullptr), 0u);
    MSG msg;
    // One millisecond short of 10000 + 1000.
    platform_testing::SetClock(10999);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "not due before its period";
    platform_testing::SetClock(11000);
    PostMessageA(hwnd, WM_USER, 0, 0);
    // WM_USER has no name in the list and prints as its number, 0x0400. Drain reads until the
    // queue is empty, so a single WM_TIMER also proves that delivery makes the timer wait for
    // another period.
    EXPECT_EQ(Names(Kinds(Drain())), "0x0400 WM_TIMER")
        << "posted messages first, then one WM_TIMER";
    // Half a period after the delivery at 11000, so nothing is due until 12000.
    platform_testing::SetClock(11500);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    platform_testing::SetClock(12000);
    // PM_NOREMOVE looks at the due timer without using it up. It is therefore still due when
    // KillTimer runs, and the empty queue afterwards shows that killing a timer also drops a
    // WM_TIMER that was ready.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_TRUE(KillTimer(hwnd, 5));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "a killed timer sends nothing";
    // The timer is already gone, so a second kill reports failure.
    EXPECT_FALSE(KillTimer(hwnd, 5));
}

TEST_F(MessageQueueOnASetClock, TimersDieWithTheirWindow)
{
    HWND hwnd = MakeWindow();
    platform_testing::SetClock(0);
    SetTimer(hwnd, 1, 1000, nullptr);
    // Destroyed at 0, before the first period ends. At 5000 a surviving timer would be long due.
    DestroyWindow(hwnd);
    platform_testing::SetClock(5000);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

int g_timerProcCalls = 0;
// A timer procedure gets no pointer to the test, so the count is kept at file level and the test
// zeroes it before use. Calls with another message or timer id are not counted, which makes the
// count check the arguments too.
void CALLBACK CountingTimerProc(HWND, UINT message, UINT_PTR id, DWORD)
{
    if (message == WM_TIMER && id == 2) ++g_timerProcCalls;
}

TEST_F(MessageQueueOnASetClock, DispatchCallsTheTimerProcedureInsteadOfTheWindowProcedure)
{
    HWND hwnd = MakeWindow();
    g_timerProcCalls = 0;
    platform_testing::SetClock(0);
    SetTimer(hwnd, 2, 100, CountingTimerProc);
    platform_testing::SetClock(100);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // Creating the window filled the log. Cleared here, it stays empty only if DispatchMessageA
    // leaves the window procedure out.
    ReceivedLog().clear();
    DispatchMessageA(&msg);
    EXPECT_EQ(g_timerProcCalls, 1);
    EXPECT_TRUE(ReceivedLog().empty());
}

// TranslateMessage of each key press: the characters it queues (wParam bytes).
TEST_F(MessageQueueOnASetClock, TranslateMessageGivesTheTextOfTheKeyPressInWindows1251)
{
    // The key and its text are separate inputs, so a case can pair any key with any text. Each
    // character becomes one Windows-1251 byte, as ж (U+0436) becomes 0xE6, and one outside the
    // code page becomes '?'. Escape, Return, Backspace and Tab give control characters without any
    // text, while F1 and the arrow give none.
    struct Case {
        const char* name;
        int vkey;
        const char* text;  // what SDL delivered as text, UTF-8; null for none
        std::vector<WPARAM> chars;
    } cases[] = {
        {"latin", 'A', "a", {'a'}},
        {"cyrillic zhe", VK_OEM_1, "ж", {0xE6}},
        {"cyrillic capital io", VK_OEM_3, "Ё", {0xA8}},
        {"euro sign", 'E', "€", {0x88}},
        {"two characters", 'A', "ab", {'a', 'b'}},
        {"not in the code page", 'A', "中", {'?'}},
        {"escape", VK_ESCAPE, nullptr, {0x1B}},
        {"return", VK_RETURN, nullptr, {0x0D}},
        {"backspace", VK_BACK, nullptr, {0x08}},
        {"tab", VK_TAB, nullptr, {0x09}},
        {"function key", VK_F1, nullptr, {}},
        {"arrow", VK_LEFT, nullptr, {}},
    };
    HWND hwnd = MakeShownWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Press, text and release are all pushed before the first peek. The release is thus
        // already waiting when TranslateMessage runs, and the characters must still come out ahead
        // of it.
        platform_testing::PushKey(c.vkey, true);
        if (c.text) platform_testing::PushText(c.text);
        platform_testing::PushKey(c.vkey, false);
        MSG key;
        ASSERT_TRUE(PeekMessageA(&key, nullptr, 0, 0, PM_REMOVE));
        ASSERT_EQ(key.message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(key.wParam, static_cast<WPARAM>(c.vkey));
        // True for the function key and the arrow as well, so the result does not tell whether a
        // character was queued.
        EXPECT_TRUE(TranslateMessage(&key));
        std::vector<MSG> rest = Drain();
        std::vector<WPARAM> chars;
        for (const MSG& m : rest) {
            // The key's release is in this list too, and only the characters are compared.
            if (m.message != WM_CHAR) continue;
            chars.push_back(m.wParam);
            EXPECT_EQ(m.lParam, key.lParam) << "WM_CHAR carries the key message's data";
            EXPECT_EQ(m.hwnd, hwnd);
        }
        EXPECT_EQ(chars, c.chars);
        // back() on an empty vector is undefined, so the test stops here if nothing was queued.
        ASSERT_FALSE(rest.empty());
        EXPECT_EQ(rest.back().message, static_cast<UINT>(WM_KEYUP))
            << "characters come before the key's release";
    }
}

TEST_F(MessageQueueOnASetClock, TextWithoutAKeyPressBecomesCharactersAtOnce)
{
    MakeShownWindow();
    // No key message precedes this text, so no TranslateMessage call is needed. Each letter is two
    // bytes in UTF-8 but gives one WM_CHAR: ж is 0xE6 and ы is 0xFB.
    platform_testing::PushText("жы");
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(messages[0].wParam, 0xE6u);
    EXPECT_EQ(messages[1].wParam, 0xFBu);
}

TEST_F(MessageQueueOnASetClock, ResetEmptiesTheQueueAndThePendingQuit)
{
    HWND hwnd = MakeWindow();
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostQuitMessage(0);
    // Both a posted message and a quit are pending here. Either one left over would reach the next
    // test, since the fixture relies on Reset between tests.
    platform_testing::Reset();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
