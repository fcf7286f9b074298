// The main window's procedure and the one-message pump.
#include "app/pointer.h"
#include "app/shell.h"
#include "display/display.h"
#include "support/game_fixture.h"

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

TEST_F(WindowProcTest, ShowingTheWindowActivatesIt)
{
    ASSERT_NE(OpenGameWindow(), nullptr);
    EXPECT_TRUE(bActive) << "ShowWindow sends WM_ACTIVATE before it returns";
}

TEST_F(WindowProcTest, DestroyReleasesTheDisplayAndPostsQuit)
{
    ASSERT_NE(OpenGameWindow(), nullptr);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&pDirectDraw), IID_IDirectDraw7, nullptr),
              DD_OK);
    ASSERT_TRUE(DestroyWindow(hMainWnd));
    EXPECT_FALSE(bActive);
    EXPECT_EQ(pDirectDraw, nullptr) << "WM_DESTROY releases DirectDraw before DestroyWindow returns";

    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 0u);
            break;
        }
    EXPECT_TRUE(quit) << "WM_QUIT was posted";
}

TEST_F(WindowProcTest, TimerAndOtherMessages)
{
    ASSERT_NE(OpenGameWindow(), nullptr);
    EXPECT_EQ(WindowProc(hMainWnd, WM_TIMER, 1, 0), 0);
    EXPECT_TRUE(IsWindow(hMainWnd));
    // A close request goes to the default procedure, which destroys the window.
    EXPECT_EQ(WindowProc(hMainWnd, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(hMainWnd));
    EXPECT_FALSE(bActive);
}

TEST_F(WindowProcTest, PumpMessageHandlesOneMessageAtATime)
{
    ASSERT_NE(OpenGameWindow(), nullptr);
    // What showing the window queued (painting, on Windows) is handled first.
    for (int i = 0; i < 100 && PumpMessage() == false;) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
        ++i;
    }
    EXPECT_FALSE(PumpMessage()) << "an empty queue";

    for (WPARAM ch : {'x', 'y'}) ASSERT_TRUE(PostMessageA(hMainWnd, WM_CHAR, ch, 0));
    EXPECT_FALSE(PumpMessage());
    EXPECT_EQ(LastChar, static_cast<DWORD>('x')) << "only the first message was dispatched";
    EXPECT_FALSE(PumpMessage());
    EXPECT_EQ(LastChar, static_cast<DWORD>('y'));

    PostQuitMessage(3);
    EXPECT_TRUE(PumpMessage()) << "WM_QUIT gives true";
    EXPECT_FALSE(PumpMessage()) << "and was removed";
}

}  // namespace
