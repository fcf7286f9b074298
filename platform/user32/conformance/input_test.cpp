// Input as a game meets it: keys and buttons sent with keybd_event and mouse_event reach the
// window procedure as key, button and wheel messages; GetKeyState follows the messages as
// they are read; the pointer's position and its clip rectangle; the virtual-key codes.
#include "recording_window.h"

namespace {

void Key(BYTE vkey, bool down) { keybd_event(vkey, 0, down ? 0 : KEYEVENTF_KEYUP, 0); }

// A shown window that input reaches: under Wine the desktop takes the keyboard focus (and
// places the pointer) a moment after the first window shows, so F24 goes round until its
// release comes back (two seconds at most), and the log starts empty.
class Input : public RecordingWindowTest {
protected:
    HWND MakeInputWindow(int x = 0, int y = 0, int width = 640, int height = 480)
    {
        HWND hwnd = MakeShownWindow(x, y, width, height);
        for (int i = 0; i < 100; ++i) {
            Key(VK_F24, true);
            Key(VK_F24, false);
            Sleep(20);
            Pump();
            bool arrived = false;
            for (const Received& r : ReceivedOf({WM_KEYUP}))
                arrived = arrived || r.wParam == VK_F24;
            if (arrived) break;
        }
        Sleep(50);
        Pump();
        ReceivedLog().clear();
        return hwnd;
    }
};

// Dispatches what comes until `count` messages of `kind` (with wParam `key`, unless 0) have
// arrived since the log was cleared, for two seconds at most: sent input reaches the queue
// through the system, a moment later on a busy machine.
void Settle(UINT kind = 0, WPARAM key = 0, size_t count = 1)
{
    for (int i = 0; i < 200; ++i) {
        Sleep(10);
        RecordingWindowTest::Pump();
        if (!kind) {
            if (i == 4) return;
            continue;
        }
        size_t seen = 0;
        for (const Received& r : ReceivedLog())
            if (r.message == kind && (!key || r.wParam == key)) ++seen;
        if (seen >= count) return;
    }
}

TEST(VirtualKeys, CodesAreWindowsOwn)
{
    const struct {
        int code, value;
    } keys[] = {
        {VK_F1, 0x70},           {VK_F2, 0x71},        {VK_F3, 0x72},       {VK_F4, 0x73},
        {VK_F5, 0x74},           {VK_F6, 0x75},        {VK_F7, 0x76},       {VK_F8, 0x77},
        {VK_F9, 0x78},           {VK_F10, 0x79},       {VK_F11, 0x7A},      {VK_F12, 0x7B},
        {VK_F24, 0x87},          {VK_NUMPAD0, 0x60},   {VK_NUMPAD1, 0x61},  {VK_NUMPAD2, 0x62},
        {VK_NUMPAD3, 0x63},      {VK_NUMPAD4, 0x64},   {VK_NUMPAD5, 0x65},  {VK_NUMPAD6, 0x66},
        {VK_NUMPAD7, 0x67},      {VK_NUMPAD8, 0x68},   {VK_NUMPAD9, 0x69},  {VK_MULTIPLY, 0x6A},
        {VK_ADD, 0x6B},          {VK_SEPARATOR, 0x6C}, {VK_SUBTRACT, 0x6D}, {VK_DECIMAL, 0x6E},
        {VK_DIVIDE, 0x6F},       {VK_NUMLOCK, 0x90},   {VK_CLEAR, 0x0C},    {VK_LWIN, 0x5B},
        {VK_APPS, 0x5D},         {VK_OEM_102, 0xE2},   {VK_LSHIFT, 0xA0},   {VK_RMENU, 0xA5},
        {WM_MOUSEWHEEL, 0x020A}, {WHEEL_DELTA, 120},
    };
    for (const auto& k : keys) EXPECT_EQ(k.code, k.value);
}

// Each key sent: WM_KEYDOWN and WM_KEYUP with its virtual key (the generic one for Shift,
// Ctrl and Alt); GetKeyState tells it down once the press is read and up once the release is.
TEST_F(Input, SentKeysArriveAsKeyMessagesAndGetKeyStateFollowsThem)
{
    MakeInputWindow();
    const BYTE keys[] = {VK_F2,  VK_F5,    VK_F9, VK_NUMPAD0, VK_NUMPAD7,
                         VK_ADD, VK_SPACE, 'Q',   VK_LEFT,    VK_HOME};
    for (BYTE vkey : keys) {
        SCOPED_TRACE("key " + std::to_string(vkey));
        ReceivedLog().clear();
        EXPECT_FALSE(GetKeyState(vkey) & 0x8000);
        Key(vkey, true);
        Settle(WM_KEYDOWN, vkey);
        EXPECT_TRUE(GetKeyState(vkey) & 0x8000) << "down once the press is read";
        EXPECT_LT(GetKeyState(vkey), 0) << "the high bit makes it negative";
        EXPECT_TRUE(GetAsyncKeyState(vkey) & 0x8000) << "the keyboard's own state too";
        Key(vkey, false);
        Settle(WM_KEYUP, vkey);
        EXPECT_FALSE(GetKeyState(vkey) & 0x8000) << "up once the release is read";
        EXPECT_FALSE(GetAsyncKeyState(vkey) & 0x8000);
        std::vector<Received> got = ReceivedOf({WM_KEYDOWN, WM_KEYUP});
        ASSERT_EQ(Names(ReceivedKinds({WM_KEYDOWN, WM_KEYUP})), "WM_KEYDOWN WM_KEYUP");
        EXPECT_EQ(got[0].wParam, vkey);
        EXPECT_EQ(got[1].wParam, vkey);
        EXPECT_EQ(got[0].lParam & 0xFFFF, 1) << "repeat count";
        EXPECT_FALSE(got[0].lParam & (1 << 31)) << "a press";
        EXPECT_TRUE(got[1].lParam & (1 << 31)) << "a release";
        EXPECT_TRUE(got[1].lParam & (1 << 30)) << "down before the release";
    }
}

TEST_F(Input, ModifiersAreSeenGenericallyAndBySide)
{
    MakeInputWindow();
    Key(VK_SHIFT, true);
    Settle(WM_KEYDOWN, VK_SHIFT);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_LSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_RSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
    std::vector<Received> down = ReceivedOf({WM_KEYDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(VK_SHIFT));
    Key(VK_SHIFT, false);
    Settle(WM_KEYUP, VK_SHIFT);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_LSHIFT) & 0x8000);
}

// GetKeyboardState gives all 256 states GetKeyState gives one by one: 0x80 down, 0x01 toggled.
TEST_F(Input, GetKeyboardStateHoldsWhatGetKeyStateTells)
{
    MakeInputWindow();
    BYTE before[256], down[256], after[256];
    ASSERT_TRUE(GetKeyboardState(before));
    Key('K', true);
    Settle(WM_KEYDOWN, 'K');
    ASSERT_TRUE(GetKeyboardState(down));
    EXPECT_TRUE(down['K'] & 0x80) << "down once the press is read";
    EXPECT_FALSE(down[VK_F4] & 0x80);
    for (int vkey = 1; vkey < 256; ++vkey) {
        SHORT state = GetKeyState(vkey);
        EXPECT_EQ(down[vkey] & 0x81, (state & 0x8000 ? 0x80 : 0) | (state & 1)) << vkey;
    }
    Key('K', false);
    Settle(WM_KEYUP, 'K');
    ASSERT_TRUE(GetKeyboardState(after));
    EXPECT_FALSE(after['K'] & 0x80);
    EXPECT_EQ(after['K'] & 1, (before['K'] & 1) ^ 1) << "the press toggled it";
}

TEST_F(Input, EachPressTogglesTheLowBit)
{
    MakeInputWindow();
    SHORT before = GetKeyState(VK_F7) & 1;
    Key(VK_F7, true);
    Key(VK_F7, false);
    Settle(WM_KEYUP, VK_F7);
    EXPECT_EQ(GetKeyState(VK_F7) & 1, before ^ 1);
    Key(VK_F7, true);
    Key(VK_F7, false);
    Settle(WM_KEYUP, VK_F7, 2);
    EXPECT_EQ(GetKeyState(VK_F7) & 1, before);
}

// GetAsyncKeyState's low bit: the key went down since the last call, so a slow game that polls
// between taps still sees each one; the next call has it clear again.
TEST_F(Input, EachTapBetweenTwoPollsSetsTheAsyncLowBitOnce)
{
    MakeInputWindow();
    GetAsyncKeyState('Q');
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        Key('Q', true);
        Key('Q', false);
        Settle(WM_KEYUP, 'Q', static_cast<size_t>(tap) + 1);
        EXPECT_EQ(static_cast<USHORT>(GetAsyncKeyState('Q')), 0x0001u) << "up, pressed since";
        EXPECT_EQ(GetAsyncKeyState('Q'), 0) << "taken by the call before";
    }
    Key('Q', true);
    Settle(WM_KEYDOWN, 'Q', 4);
    EXPECT_EQ(static_cast<USHORT>(GetAsyncKeyState('Q')), 0x8001u) << "down, pressed since";
    EXPECT_EQ(static_cast<USHORT>(GetAsyncKeyState('Q')), 0x8000u);
    Key('Q', false);
    Settle(WM_KEYUP, 'Q', 4);
}

// A keypad key sent by its code arrives as that code, whatever NumLock says.
TEST_F(Input, KeypadCodesSentArriveAsSent)
{
    MakeInputWindow();
    for (BYTE key : {BYTE(VK_NUMPAD1), BYTE(VK_END), BYTE(VK_NUMPAD7), BYTE(VK_HOME)}) {
        SCOPED_TRACE(static_cast<int>(key));
        ReceivedLog().clear();
        Key(key, true);
        Key(key, false);
        Settle(WM_KEYUP);
        std::vector<Received> got = ReceivedOf({WM_KEYDOWN});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(key));
    }
}

// Alt pressed and released alone, and F10, ask the default procedure for the window's menu.
TEST_F(Input, TheMenuKeysBecomeAKeyMenuCommand)
{
    MakeInputWindow();
    const BYTE keys[] = {VK_MENU, VK_F10};
    for (BYTE key : keys) {
        SCOPED_TRACE(static_cast<int>(key));
        ReceivedLog().clear();
        Key(key, true);
        Key(key, false);
        Settle(WM_SYSCOMMAND);
        std::vector<Received> got = ReceivedOf({WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCOMMAND});
        ASSERT_EQ(Names(ReceivedKinds({WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCOMMAND})),
                  "WM_SYSKEYDOWN WM_SYSKEYUP WM_SYSCOMMAND");
        EXPECT_EQ(got[2].wParam & 0xFFF0, static_cast<WPARAM>(SC_KEYMENU));
    }
}

// Before each mouse message its window is asked what lies under the pointer and to set the
// cursor there.
TEST_F(Input, AMouseMessageFollowsItsHitTestAndCursorRequest)
{
    HWND hwnd = MakeInputWindow(40, 30, 300, 200);
    ReceivedLog().clear();
    ASSERT_TRUE(SetCursorPos(140, 80));  // client (100, 50)
    Settle(WM_MOUSEMOVE);
    std::vector<Received> got = ReceivedOf({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE});
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(Names(ReceivedKinds({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE})).substr(0, 38),
              "WM_NCHITTEST WM_SETCURSOR WM_MOUSEMOVE");
    EXPECT_EQ(got[0].lParam, MAKELPARAM(140, 80)) << "the hit test's point is on the screen";
    EXPECT_EQ(got[1].wParam, reinterpret_cast<WPARAM>(hwnd));
    EXPECT_EQ(got[1].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(got[2].lParam, MAKELPARAM(100, 50));
}

// Buttons and the wheel sent with mouse_event: the right and middle buttons' messages at the
// pointer's client position, and WM_MOUSEWHEEL with its delta and the pointer on the screen.
TEST_F(Input, SentButtonsAndWheelArriveAsMouseMessages)
{
    HWND hwnd = MakeInputWindow(40, 30, 300, 200);
    ASSERT_TRUE(SetCursorPos(140, 80));  // client (100, 50)
    Settle();
    ReceivedLog().clear();
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_MIDDLEDOWN, 0, 0, 0, 0);
    Settle(WM_MBUTTONDOWN);
    EXPECT_TRUE(GetKeyState(VK_MBUTTON) & 0x8000) << "buttons are keys to GetKeyState";
    mouse_event(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(WHEEL_DELTA), 0);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-2 * WHEEL_DELTA), 0);
    Settle(WM_MOUSEWHEEL, 0, 2);
    const std::vector<UINT> kinds = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
                                     WM_MOUSEWHEEL};
    EXPECT_EQ(
        Names(ReceivedKinds(kinds)),
        "WM_RBUTTONDOWN WM_RBUTTONUP WM_MBUTTONDOWN WM_MBUTTONUP WM_MOUSEWHEEL WM_MOUSEWHEEL");
    std::vector<Received> got = ReceivedOf(kinds);
    ASSERT_EQ(got.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].hwnd, hwnd);
        EXPECT_EQ(got[i].lParam, MAKELPARAM(100, 50))
            << MessageName(got[i].message) << " in client coordinates";
    }
    EXPECT_EQ(got[0].wParam & MK_RBUTTON, static_cast<WPARAM>(MK_RBUTTON));
    EXPECT_EQ(got[2].wParam & MK_MBUTTON, static_cast<WPARAM>(MK_MBUTTON));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[4].wParam), WHEEL_DELTA);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[5].wParam), -2 * WHEEL_DELTA);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(got[4].wParam), 0);
    EXPECT_EQ(got[4].lParam, MAKELPARAM(140, 80)) << "the wheel's point is on the screen";
    EXPECT_FALSE(GetKeyState(VK_MBUTTON) & 0x8000);
}

TEST_F(Input, SetCursorPosMovesThePointerAndClipCursorConfinesIt)
{
    HWND hwnd = MakeInputWindow(0, 0, 400, 300);
    ASSERT_TRUE(SetCursorPos(123, 45));
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 123);
    EXPECT_EQ(point.y, 45);
    Settle();
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 123) << "the move's own message does not move it again";
    EXPECT_EQ(point.y, 45);

    // Windows keeps the pointer inside the rectangle, right and bottom edges excluded.
    KNOWN_DIFFERENCE_WINE("ClipCursor function (winuser.h)",
                          "Wine's virtual desktop leaves the clip rectangle unset")
    {
        RECT clip{100, 100, 200, 150};
        EXPECT_TRUE(ClipCursor(&clip));
        RECT got{};
        EXPECT_TRUE(GetClipCursor(&got));
        EXPECT_EQ(got.left, 100);
        EXPECT_EQ(got.top, 100);
        EXPECT_EQ(got.right, 200);
        EXPECT_EQ(got.bottom, 150);
        EXPECT_TRUE(GetCursorPos(&point));
        EXPECT_EQ(point.x, 123) << "moved into the rectangle";
        EXPECT_EQ(point.y, 100);
        struct Case {
            int x, y;
            LONG expectedX, expectedY;
        } cases[] = {
            {150, 120, 150, 120}, {10, 10, 100, 100}, {300, 250, 199, 149}, {200, 150, 199, 149}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
            EXPECT_TRUE(SetCursorPos(c.x, c.y));
            EXPECT_TRUE(GetCursorPos(&point));
            EXPECT_EQ(point.x, c.expectedX);
            EXPECT_EQ(point.y, c.expectedY);
        }
    }
    RECT got{};
    ASSERT_TRUE(ClipCursor(nullptr));
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(got.right - got.left, GetSystemMetrics(SM_CXSCREEN)) << "free: the whole screen";
    EXPECT_EQ(got.bottom - got.top, GetSystemMetrics(SM_CYSCREEN));
    ASSERT_TRUE(SetCursorPos(300, 250));
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 300);
    EXPECT_EQ(point.y, 250);
    (void)hwnd;
}

// The client point a mouse message carries, signed: beyond the left or top edge it is negative.
POINT PointOf(const Received& r)
{
    return POINT{static_cast<short>(LOWORD(r.lParam)), static_cast<short>(HIWORD(r.lParam))};
}

// Moves the pointer and dispatches until GetCursorPos tells the new place twice in a row. Under
// Wine a late report of an earlier move from the X server (this program's or one before it)
// can put the pointer back, so the move is made again until it holds (ten times at most).
void MovePointer(int x, int y)
{
    auto there = [x, y] {
        Sleep(30);
        RecordingWindowTest::Pump();
        POINT point{};
        return GetCursorPos(&point) && point.x == x && point.y == y;
    };
    for (int attempt = 0; attempt < 10; ++attempt) {
        ASSERT_TRUE(SetCursorPos(x, y));
        if (there() && there()) return;
    }
}

// Moves the pointer to a point inside the window and waits until the window has heard it
// there: every message before it has arrived by then.
void MoveInsideAndWait(HWND hwnd, int screenX, int screenY)
{
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    MovePointer(screenX, screenY);
    for (int i = 0; i < 200; ++i) {
        for (const Received& r : ReceivedLog())
            if (r.message == WM_MOUSEMOVE && r.hwnd == hwnd && PointOf(r).x == screenX - origin.x &&
                PointOf(r).y == screenY - origin.y)
                return;
        Sleep(10);
        RecordingWindowTest::Pump();
    }
    ADD_FAILURE() << "no WM_MOUSEMOVE at " << screenX << "," << screenY;
}

// While a window holds the capture, the pointer's moves and its button's release reach it
// wherever the pointer is, in its client coordinates: negative beyond the left and top edges,
// past the size beyond the right and bottom ones. GetCursorPos tells the true position.
TEST_F(Input, TheCaptureTakesThePointerOutsideTheWindow)
{
    HWND hwnd = MakeInputWindow(40, 30, 300, 200);
    MoveInsideAndWait(hwnd, 140, 80);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Settle(WM_LBUTTONDOWN);
    EXPECT_EQ(SetCapture(hwnd), nullptr);
    const struct {
        int x, y;  // on the screen
    } cases[] = {{20, 10}, {400, 300}, {140, 500}, {39, 29}, {340, 230}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ReceivedLog().clear();
        MovePointer(c.x, c.y);
        Settle(WM_MOUSEMOVE);
        std::vector<Received> moves = ReceivedOf({WM_MOUSEMOVE});
        ASSERT_FALSE(moves.empty()) << "the capture hears the pointer outside";
        EXPECT_EQ(moves.back().hwnd, hwnd);
        EXPECT_EQ(PointOf(moves.back()).x, c.x - 40);
        EXPECT_EQ(PointOf(moves.back()).y, c.y - 30);
        EXPECT_EQ(moves.back().wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
        POINT point{};
        ASSERT_TRUE(GetCursorPos(&point));
        EXPECT_EQ(point.x, c.x) << "the pointer's true place, not the window's edge";
        EXPECT_EQ(point.y, c.y);
        POINT client = point;
        ASSERT_TRUE(ScreenToClient(hwnd, &client));
        EXPECT_EQ(client.x, c.x - 40);
        EXPECT_EQ(client.y, c.y - 30);
    }
    ReceivedLog().clear();
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Settle(WM_LBUTTONUP);
    std::vector<Received> ups = ReceivedOf({WM_LBUTTONUP});
    ASSERT_EQ(ups.size(), 1u) << "the release outside reaches the capture";
    EXPECT_EQ(ups[0].hwnd, hwnd);
    EXPECT_EQ(PointOf(ups[0]).x, 300);
    EXPECT_EQ(PointOf(ups[0]).y, 200);
    EXPECT_EQ(GetCapture(), hwnd) << "a release of the button keeps the capture";
    ReceivedLog().clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(Names(ReceivedKinds({WM_CAPTURECHANGED})), "WM_CAPTURECHANGED");
}

// Without the capture the window hears the pointer only over itself: a drag out of it, and the
// button's release out there, belong to whatever is under the pointer.
TEST_F(Input, WithoutTheCaptureADragOutOfTheWindowIsNotHeard)
{
    HWND hwnd = MakeInputWindow(40, 30, 300, 200);
    MoveInsideAndWait(hwnd, 140, 80);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Settle(WM_LBUTTONDOWN);
    ReceivedLog().clear();
    MovePointer(600, 500);
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 600) << "the pointer's true place outside the window";
    EXPECT_EQ(point.y, 500);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Settle();
    MoveInsideAndWait(hwnd, 150, 90);
    for (const Received& r : ReceivedOf({WM_MOUSEMOVE, WM_LBUTTONUP})) {
        SCOPED_TRACE(MessageName(r.message));
        EXPECT_EQ(r.hwnd, hwnd);
        EXPECT_NE(r.message, static_cast<UINT>(WM_LBUTTONUP)) << "released outside the window";
        POINT p = PointOf(r);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < 300 && p.y < 200) << p.x << "," << p.y;
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

// Taking the capture tells the window that held it (itself too) who has it now; destroying the
// window that holds it releases it without a word.
TEST_F(Input, TheCapturePassesBetweenWindowsAndEndsWithItsWindow)
{
    HWND first = MakeShownWindow(0, 0, 200, 200);
    HWND second = MakeShownWindow(300, 0, 200, 200);
    ReceivedLog().clear();
    EXPECT_EQ(SetCapture(first), nullptr);
    EXPECT_EQ(SetCapture(second), first);
    EXPECT_EQ(GetCapture(), second);
    std::vector<Received> changed = ReceivedOf({WM_CAPTURECHANGED});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, first);
    EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(second));
    ReceivedLog().clear();
    EXPECT_EQ(SetCapture(second), second) << "taken again by its holder";
    changed = ReceivedOf({WM_CAPTURECHANGED});
    ASSERT_EQ(changed.size(), 1u) << "told again";
    EXPECT_EQ(changed[0].hwnd, second);
    EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(second));
    ReceivedLog().clear();
    EXPECT_TRUE(DestroyWindow(second));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(ReceivedOf({WM_CAPTURECHANGED}).empty()) << "a window going away is not told";
}

TEST_F(Input, MessageBeepSucceeds)
{
    MakeShownWindow();
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFFu));
}

}  // namespace
