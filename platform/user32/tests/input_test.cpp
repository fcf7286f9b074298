// The one event path of the Linux platform: SDL key, text, mouse and window events as window
// messages, with Win32's key data, double clicks, display-mode coordinates and activation.
#include "window_fixture.h"

#include "sdl/video_glue.h"

#include <cstdlib>

namespace {

using EventPath = WindowTest;

TEST_F(EventPath, KeyMessagesCarryVirtualKeysAndWin32KeyData)
{
    struct Case {
        const char* name;
        int vkey;
        bool down;
        UINT message;
        LPARAM data;
    } steps[] = {
        {"A down", 'A', true, WM_KEYDOWN, 0x001E0001},
        {"A repeat", 'A', true, WM_KEYDOWN, 0x401E0001},
        {"A up", 'A', false, WM_KEYUP, static_cast<LPARAM>(0xC01E0001u)},
        {"right arrow (extended) down", VK_RIGHT, true, WM_KEYDOWN, 0x014D0001},
        {"right arrow up", VK_RIGHT, false, WM_KEYUP, static_cast<LPARAM>(0xC14D0001u)},
        {"F12 down", VK_F12, true, WM_KEYDOWN, 0x00580001},
        {"F10 down is a system key", VK_F1 + 9, true, WM_SYSKEYDOWN, 0x00440001},
        {"F10 up", VK_F1 + 9, false, WM_SYSKEYUP, static_cast<LPARAM>(0xC0440001u)},
        {"Alt down", VK_MENU, true, WM_SYSKEYDOWN, 0x20380001},
        {"X with Alt", 'X', true, WM_SYSKEYDOWN, 0x202D0001},
        {"X up with Alt", 'X', false, WM_SYSKEYUP, static_cast<LPARAM>(0xE02D0001u)},
        {"Alt up after another key", VK_MENU, false, WM_KEYUP, static_cast<LPARAM>(0xC0380001u)},
        {"Alt down alone", VK_MENU, true, WM_SYSKEYDOWN, 0x20380001},
        {"Alt up alone", VK_MENU, false, WM_SYSKEYUP, static_cast<LPARAM>(0xC0380001u)},
        {"shift down", VK_SHIFT, true, WM_KEYDOWN, 0x002A0001},
        {"shift up", VK_SHIFT, false, WM_KEYUP, static_cast<LPARAM>(0xC02A0001u)},
    };
    HWND hwnd = MakeShownWindow();
    for (const Case& c : steps) {
        SCOPED_TRACE(c.name);
        platform_testing::PushKey(c.vkey, c.down);
        std::vector<MSG> messages = Drain();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(MessageName(messages[0].message), MessageName(c.message));
        EXPECT_EQ(messages[0].hwnd, hwnd);
        EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(c.vkey));
        EXPECT_EQ(static_cast<DWORD>(messages[0].lParam), static_cast<DWORD>(c.data));
    }
}

// Every key the layer's users name comes back as the same virtual key through SDL.
TEST_F(EventPath, VirtualKeysSurviveTheTripThroughSdlScancodes)
{
    std::vector<int> keys = {
        VK_ESCAPE, VK_RETURN, VK_SPACE,  VK_TAB,     VK_BACK, VK_SHIFT,     VK_CONTROL,
        VK_LEFT,   VK_RIGHT,  VK_UP,     VK_DOWN,    VK_HOME, VK_END,       VK_PRIOR,
        VK_NEXT,   VK_INSERT, VK_DELETE, VK_NUMPAD0, VK_ADD,  VK_OEM_COMMA, VK_OEM_PERIOD};
    for (int c = 'A'; c <= 'Z'; ++c) keys.push_back(c);
    for (int c = '0'; c <= '9'; ++c) keys.push_back(c);
    for (int f = VK_F1; f <= VK_F12; ++f) keys.push_back(f);
    MakeShownWindow();
    for (int vkey : keys) {
        SCOPED_TRACE("virtual key " + std::to_string(vkey));
        platform_testing::PushKey(vkey, true);
        platform_testing::PushKey(vkey, false);
        std::vector<MSG> messages = Drain();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(vkey));
        EXPECT_NE((messages[0].lParam >> 16) & 0xFF, 0) << "a scan code";
        EXPECT_EQ(messages[1].wParam, static_cast<WPARAM>(vkey));
    }
}

TEST_F(EventPath, GetAsyncKeyStateSeesPushedAndHeldKeys)
{
    MakeShownWindow();
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    platform_testing::PushKey(VK_ESCAPE, true);
    EXPECT_NE(GetAsyncKeyState(VK_ESCAPE) & 0x8000, 0) << "down from the moment SDL has the event";
    platform_testing::PushKey(VK_ESCAPE, false);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);

    platform_testing::PushKey(VK_SHIFT, true);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_NE(GetAsyncKeyState(VK_LSHIFT) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RSHIFT), 0);

    platform_testing::HoldKey(VK_F12, true);
    EXPECT_NE(GetAsyncKeyState(VK_F12) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_F11), 0);
    platform_testing::HoldKey(VK_F12, false);
    EXPECT_EQ(GetAsyncKeyState(VK_F12), 0);

    platform_testing::PushMouseButton(1, true);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);

    platform_testing::HoldKey(VK_ESCAPE, true);
    platform_testing::Reset();
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0) << "Reset releases held keys";
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0) << "and pushed ones";
}

TEST_F(EventPath, MouseMessagesCarryButtonFlagsAndClientPositions)
{
    HWND hwnd = MakeShownWindow();
    platform_testing::PushMouseMotion(10, 20);
    platform_testing::PushMouseButton(1, true);
    platform_testing::PushMouseMotion(30, 40);
    platform_testing::PushKey(VK_CONTROL, true);
    platform_testing::PushMouseButton(3, true);
    platform_testing::PushMouseButton(1, false);
    platform_testing::PushMouseButton(3, false);
    platform_testing::PushKey(VK_CONTROL, false);
    platform_testing::PushMouseButton(2, true);
    platform_testing::PushMouseButton(2, false);
    struct Expected {
        UINT message;
        WPARAM flags;
        int x, y;
    } expected[] = {
        {WM_MOUSEMOVE, 0, 10, 20},
        {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
        {WM_MOUSEMOVE, MK_LBUTTON, 30, 40},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_CONTROL, 30, 40},
        {WM_LBUTTONUP, MK_RBUTTON | MK_CONTROL, 30, 40},
        {WM_RBUTTONUP, MK_CONTROL, 30, 40},
        {WM_MBUTTONDOWN, MK_MBUTTON, 30, 40},
        {WM_MBUTTONUP, 0, 30, 40},
    };
    std::vector<MSG> messages;
    for (const MSG& m : Drain())
        if (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK) messages.push_back(m);
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(MessageName(messages[i].message), MessageName(expected[i].message));
        EXPECT_EQ(messages[i].hwnd, hwnd);
        EXPECT_EQ(messages[i].wParam, expected[i].flags);
        EXPECT_EQ(LOWORD(messages[i].lParam), expected[i].x);
        EXPECT_EQ(HIWORD(messages[i].lParam), expected[i].y);
    }
}

TEST_F(EventPath, ConsecutiveMouseMovesMergeIntoTheLatest)
{
    MakeShownWindow();
    for (int i = 1; i <= 5; ++i) platform_testing::PushMouseMotion(i, 2 * i);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].lParam, MAKELPARAM(5, 10));
}

TEST_F(EventPath, DoubleClicksOnlyForClassesThatAskForThem)
{
    struct Case {
        UINT classStyle;
        int button;
        const char* expected;
    } cases[] = {
        {CS_DBLCLKS, 1, "WM_LBUTTONDOWN WM_LBUTTONUP WM_LBUTTONDBLCLK WM_LBUTTONUP"},
        {CS_DBLCLKS, 3, "WM_RBUTTONDOWN WM_RBUTTONUP WM_RBUTTONDBLCLK WM_RBUTTONUP"},
        {0, 1, "WM_LBUTTONDOWN WM_LBUTTONUP WM_LBUTTONDOWN WM_LBUTTONUP"},
        {0, 3, "WM_RBUTTONDOWN WM_RBUTTONUP WM_RBUTTONDOWN WM_RBUTTONUP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("class style " + std::to_string(c.classStyle) + ", button " +
                     std::to_string(c.button));
        platform_testing::Reset();
        MakeShownWindow(c.classStyle);
        platform_testing::PushMouseButton(c.button, true, 1);
        platform_testing::PushMouseButton(c.button, false, 1);
        platform_testing::PushMouseButton(c.button, true, 2);
        platform_testing::PushMouseButton(c.button, false, 2);
        EXPECT_EQ(Names(Kinds(Drain())), c.expected);
    }
}

// Window pixels become display coordinates through the letterbox once a mode is set; the
// dummy display is 1024x768.
TEST_F(EventPath, MousePositionsAreInDisplayModeCoordinates)
{
    struct Case {
        int modeWidth, modeHeight;
        int x, y;
        int expectedX, expectedY;
    } cases[] = {
        {800, 600, 512, 384, 400, 300},
        {800, 600, 0, 0, 0, 0},
        {800, 600, 1023, 767, 799, 599},
        {800, 600, 2000, -5, 799, 0},
        {640, 400, 512, 384, 320, 200},  // 1024x640 picture with 64-pixel bars above and below
        {640, 400, 0, 64, 0, 0},
        {640, 400, 100, 10, 62, 0},  // in the upper bar: clamped to the top row
        {640, 400, 1023, 767, 639, 399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.modeWidth) + "x" + std::to_string(c.modeHeight) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        platform_testing::Reset();
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
        ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, c.modeWidth, c.modeHeight));
        platform_testing::PushMouseMotion(c.x, c.y);
        platform_testing::PushMouseButton(1, true);
        std::vector<MSG> messages;
        for (const MSG& m : Drain())
            if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN) messages.push_back(m);
        ASSERT_EQ(messages.size(), 2u);
        for (const MSG& m : messages) {
            EXPECT_EQ(LOWORD(m.lParam), c.expectedX) << MessageName(m.message);
            EXPECT_EQ(HIWORD(m.lParam), c.expectedY) << MessageName(m.message);
        }
    }
}

TEST_F(EventPath, MousePositionsInAWindowedModeAreWindowPixels)
{
    setenv("GAMELAYER_WINDOWED", "1", 1);
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
    bool set = platform_sdl::video::SetDisplayMode(hwnd, 800, 600);
    unsetenv("GAMELAYER_WINDOWED");
    ASSERT_TRUE(set);
    platform_testing::PushMouseMotion(799, 0);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].lParam, MAKELPARAM(799, 0));
}

std::vector<std::pair<HWND, bool>> g_minimizeCalls;
void RecordMinimize(HWND hwnd, bool minimized) { g_minimizeCalls.push_back({hwnd, minimized}); }

TEST_F(EventPath, MinimiseAndRestoreQueueActivationAndTellTheHandler)
{
    HWND hwnd = MakeShownWindow();
    g_minimizeCalls.clear();
    platform_sdl::video::SetMinimizeHandler(RecordMinimize);

    platform_testing::PushMinimized(true);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Names(Kinds(messages)), "WM_NCACTIVATE WM_ACTIVATE WM_ACTIVATEAPP WM_KILLFOCUS");
    for (const MSG& m : messages) EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(messages[1].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_INACTIVE, 1)));
    EXPECT_EQ(messages[2].wParam, static_cast<WPARAM>(FALSE)) << "the program is inactive";
    EXPECT_TRUE(platform_sdl::video::IsMinimized(hwnd));
    ASSERT_EQ(g_minimizeCalls.size(), 1u);
    EXPECT_EQ(g_minimizeCalls[0], std::make_pair(hwnd, true));

    platform_testing::PushMinimized(true);
    EXPECT_TRUE(Drain().empty()) << "a second minimise of a minimised window changes nothing";

    platform_testing::PushMinimized(false);
    messages = Drain();
    ASSERT_EQ(Names(Kinds(messages)), "WM_ACTIVATEAPP WM_NCACTIVATE WM_ACTIVATE WM_SETFOCUS");
    EXPECT_EQ(messages[2].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_ACTIVE, 0)));
    EXPECT_FALSE(platform_sdl::video::IsMinimized(hwnd));
    ASSERT_EQ(g_minimizeCalls.size(), 2u);
    EXPECT_EQ(g_minimizeCalls[1], std::make_pair(hwnd, false));
    platform_sdl::video::SetMinimizeHandler(nullptr);
}

TEST_F(EventPath, ACloseRequestBecomesOneWmCloseAndTheDefaultProcedureDestroys)
{
    HWND hwnd = MakeShownWindow();
    platform_testing::PushCloseRequest();
    platform_testing::PushCloseRequest();
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Names(Kinds(messages)), "WM_CLOSE");
    EXPECT_EQ(messages[0].hwnd, hwnd);
    DispatchMessageA(&messages[0]);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Names(ReceivedKinds()),
              "WM_CLOSE WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_NCACTIVATE WM_ACTIVATE "
              "WM_ACTIVATEAPP WM_KILLFOCUS WM_DESTROY WM_NCDESTROY");
}

TEST_F(EventPath, AltEnterTogglesADisplayModeWindowAndIsNotDelivered)
{
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
    ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
    int width = 0, height = 0;
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 1024) << "full screen on the 1024x768 dummy display";

    platform_testing::PushKey(VK_MENU, true);
    platform_testing::PushKey(VK_RETURN, true);
    platform_testing::PushKey(VK_RETURN, false);
    platform_testing::PushKey(VK_MENU, false);
    std::vector<MSG> messages = Drain();
    for (const MSG& m : messages)
        EXPECT_NE(m.wParam, static_cast<WPARAM>(VK_RETURN)) << MessageName(m.message);
    EXPECT_EQ(messages.size(), 2u) << "Alt's own press and release are delivered";
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    platform_testing::PushKey(VK_MENU, true);
    platform_testing::PushKey(VK_RETURN, true);
    Drain();
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 1024) << "and back to full screen";
}

TEST_F(EventPath, AltEnterWithoutADisplayModeIsAnOrdinaryKey)
{
    MakeShownWindow();
    platform_testing::PushKey(VK_MENU, true);
    platform_testing::PushKey(VK_RETURN, true);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(messages[1].wParam, static_cast<WPARAM>(VK_RETURN));
}

}  // namespace
