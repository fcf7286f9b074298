// WinMain's window class and window, the window's procedure and the one-message pump.
#include "app/pointer.h"
#include "app/shell.h"
#include "display/display.h"
#include "support/game_fixture.h"
#include "support/test_scene.h"

namespace {

using WindowProcTest = GameTest;

TEST_F(WindowProcTest, ActivateFollowsOnlyTheMinimisedFlag)
{
    const struct {
        WORD state, minimised;
        bool active;
    } cases[] = {
        {WA_ACTIVE, 0, true},  {WA_INACTIVE, 0, true},  {WA_CLICKACTIVE, 0, true},
        {WA_ACTIVE, 1, false}, {WA_INACTIVE, 1, false}, {WA_CLICKACTIVE, 0x8000, false},
    };
    for (const auto& c : cases) {
        bActive = !c.active;
        EXPECT_EQ(WindowProc(nullptr, WM_ACTIVATE, MAKEWPARAM(c.state, c.minimised), 0), 0);
        EXPECT_EQ(bActive, c.active) << "state " << c.state << ", minimised flag " << c.minimised;
    }
}

TEST_F(WindowProcTest, WinMainRegistersTheGameClass)
{
    WNDCLASSA wc = {};
    HICON icon = nullptr;
    EXPECT_EQ(test_scene::RunInWinMain([&] {
                  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "game", &wc));
                  icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
              }),
              0);
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    EXPECT_EQ(wc.lpfnWndProc, &WindowProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, GetModuleHandleA(nullptr));
    ASSERT_NE(icon, nullptr) << "the test program carries the game's icon as resource 101";
    EXPECT_EQ(wc.hIcon, icon);
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_NE(wc.lpszMenuName, nullptr);
    EXPECT_STREQ(wc.lpszMenuName, "game");
}

TEST_F(WindowProcTest, WinMainsWindowIsShownActiveWithThePointerHidden)
{
    LONG style = 0;
    int shownAgain = 0, hiddenAgain = 0;
    bool active = false;
    EXPECT_EQ(test_scene::RunInWinMain([&] {
                  style = GetWindowLongA(hMainWnd, GWL_STYLE);
                  active = bActive;
                  shownAgain = ShowCursor(TRUE);
                  hiddenAgain = ShowCursor(FALSE);
              }),
              0);
    EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE), WS_POPUP | WS_VISIBLE);
    EXPECT_TRUE(active) << "ShowWindow sends WM_ACTIVATE before it returns";
    EXPECT_EQ(shownAgain, 0) << "WinMain called ShowCursor(FALSE) once";
    EXPECT_EQ(hiddenAgain, -1);
}

TEST_F(WindowProcTest, TimerOneRunsOnTheWindowUntilWmDestroy)
{
    BOOL killedBeforeDestroy = FALSE;
    EXPECT_EQ(test_scene::RunInWinMain([&] { killedBeforeDestroy = KillTimer(hMainWnd, 1); }), 0);
    EXPECT_TRUE(killedBeforeDestroy) << "WinMain set timer 1 on its window";
    CloseGameWindow();
    test_scene::Clear();

    BOOL killedAfterDestroy = TRUE;
    bool windowLeft = false;
    EXPECT_EQ(test_scene::RunInWinMain([&] {
                  // WM_DESTROY as the procedure gets it, with the window (and its timer) still there.
                  EXPECT_EQ(WindowProc(hMainWnd, WM_DESTROY, 0, 0), 0);
                  windowLeft = IsWindow(hMainWnd) != FALSE;
                  killedAfterDestroy = KillTimer(hMainWnd, 1);
              }),
              0);
    EXPECT_TRUE(windowLeft);
    EXPECT_FALSE(killedAfterDestroy) << "WM_DESTROY killed the timer";
}

TEST_F(WindowProcTest, DestroyReleasesTheDisplayAndPostsQuit)
{
    bool released = false, quitPosted = false;
    WPARAM quitCode = 1;
    EXPECT_EQ(test_scene::RunInWinMain([&] {
                  ASSERT_NE(pDirectDraw, nullptr);
                  ASSERT_TRUE(DestroyWindow(hMainWnd));
                  released = pDirectDraw == nullptr && !bActive;
                  MSG msg;
                  quitPosted = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
                  quitCode = msg.wParam;
              }),
              0);
    EXPECT_TRUE(released)
        << "WM_DESTROY releases DirectDraw and clears bActive before DestroyWindow returns";
    EXPECT_TRUE(quitPosted) << "WM_QUIT was posted";
    EXPECT_EQ(quitCode, 0u);
    EXPECT_EQ(test_scene::frames, 0) << "the loop ended on WM_QUIT without a frame";
}

TEST_F(WindowProcTest, TimerAndOtherMessages)
{
    EXPECT_EQ(test_scene::RunInWinMain([] {
                  EXPECT_EQ(WindowProc(hMainWnd, WM_TIMER, 1, 0), 0);
                  EXPECT_TRUE(IsWindow(hMainWnd));
                  // A close request goes to the default procedure, which destroys the window.
                  EXPECT_EQ(SendMessageA(hMainWnd, WM_CLOSE, 0, 0), 0);
                  EXPECT_FALSE(IsWindow(hMainWnd));
                  EXPECT_FALSE(bActive);
              }),
              0);
    EXPECT_EQ(test_scene::frames, 0);
}

TEST_F(WindowProcTest, PumpMessageHandlesOneMessageAtATime)
{
    EXPECT_EQ(test_scene::RunInWinMain([] {
                  // What showing the window queued (painting, on Windows) is handled first.
                  for (int i = 0; i < 100 && PumpMessage() == false;) {
                      MSG msg;
                      if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
                      ++i;
                  }
                  EXPECT_FALSE(PumpMessage()) << "an empty queue";

                  for (WPARAM ch : {'x', 'y'}) ASSERT_TRUE(PostMessageA(hMainWnd, WM_CHAR, ch, 0));
                  EXPECT_FALSE(PumpMessage());
                  EXPECT_EQ(LastChar, static_cast<DWORD>('x'))
                      << "only the first message was dispatched";
                  EXPECT_FALSE(PumpMessage());
                  EXPECT_EQ(LastChar, static_cast<DWORD>('y'));

                  PostQuitMessage(3);
                  EXPECT_TRUE(PumpMessage()) << "WM_QUIT gives true";
                  EXPECT_FALSE(PumpMessage()) << "and was removed";
              }),
              0);
}

}  // namespace
