// Keyboard and pointer calls: GetAsyncKeyState over the glue's keyboard state, the keys test
// hooks hold,
// ShowCursor's display counter, the pointer's position and clip rectangle, the input a
// program sends (keybd_event, mouse_event), and the bell.
#include "sdl/video_glue.h"
#include "user32/user32_internal.h"

#include "testing.h"
#include "common/hooks.h"
#include "common/state.h"
#include "replay/replay.h"

#include <algorithm>
#include <bitset>

namespace {

struct Input {
    std::bitset<256> held;  // HoldKey, by virtual key
    int cursorCount = 0;
    bool cursorSet = false;  // SetCursor was called: `cursor` holds the cursor, null hides it
    HCURSOR cursor = nullptr;
    POINT pointer{0, 0};  // screen coordinates
    bool clipped = false;
    RECT clip{};
};

Input& State() { return platform_common::KeptState<Input>(); }

const int kRegistered = (platform_common::hooks::OnReset([] {
                             State().held.reset();
                             State().cursorCount = 0;
                             State().cursorSet = false;
                             State().cursor = nullptr;
                             platform_sdl::video::SetCursorVisible(true);
                             State().pointer = POINT{0, 0};
                             State().clipped = false;
                         }),
                         0);

RECT ScreenRect()
{
    int width = 0, height = 0;
    platform_sdl::video::ScreenSize(&width, &height);
    return RECT{0, 0, width, height};
}

// The pointer stays inside the clip rectangle, or the screen; right and bottom are outside.
POINT KeepInside(POINT point)
{
    RECT area = State().clipped ? State().clip : ScreenRect();
    if (area.right <= area.left || area.bottom <= area.top) return point;
    point.x = std::max(area.left, std::min(point.x, area.right - 1));
    point.y = std::max(area.top, std::min(point.y, area.bottom - 1));
    return point;
}

}  // namespace

namespace platform_user32 {

void NotePointer(POINT screen) { State().pointer = KeepInside(screen); }

}  // namespace platform_user32

namespace {

SHORT LiveAsyncKeyState(int vkey)
{
    if (vkey <= 0 || vkey > 0xFF) return 0;
    const SHORT down = static_cast<SHORT>(0x8000);
    if (State().held[static_cast<size_t>(vkey)]) return down;
    platform_sdl::video::PumpDevices();
    if (vkey == VK_LBUTTON || vkey == VK_RBUTTON || vkey == VK_MBUTTON) {
        int button = vkey == VK_LBUTTON ? 1 : vkey == VK_MBUTTON ? 2 : 3;
        return platform_sdl::video::IsMouseButtonDown(button) ? down : 0;
    }
    // The low bit: pressed since the last call, so a tap between two polls is not lost.
    SHORT pressed = platform_sdl::video::TakeVkPressed(vkey) ? 1 : 0;
    return static_cast<SHORT>((platform_sdl::video::IsVkDown(vkey) ? down : 0) | pressed);
}

}  // namespace

SHORT WINAPI GetAsyncKeyState(int vkey)
{
    // The cast to 16 unsigned bits keeps the sign from spreading when the value is widened: down
    // travels as 0x8000 and not as 0xFFFF8000. The live state is read before the replay layer is
    // asked, so the devices are pumped either way.
    auto live = static_cast<uint16_t>(LiveAsyncKeyState(vkey));
    return static_cast<SHORT>(platform_replay::Value(platform_replay::Call::GetAsyncKeyState,
                                                     static_cast<uint32_t>(vkey), live));
}

namespace {

HCURSOR Current() { return State().cursorSet ? State().cursor : LoadCursorA(nullptr, IDC_ARROW); }

// The pointer shows while the display counter is not negative and a cursor is set.
void ShowOrHide() { platform_sdl::video::SetCursorVisible(State().cursorCount >= 0 && Current()); }

}  // namespace

int WINAPI ShowCursor(BOOL show)
{
    State().cursorCount += show ? 1 : -1;
    ShowOrHide();
    return State().cursorCount;
}

// Every cursor shows as SDL's own arrow; null hides the pointer until another is set.
HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    HCURSOR previous = Current();
    State().cursorSet = true;
    State().cursor = cursor;
    ShowOrHide();
    return previous;
}

HCURSOR WINAPI GetCursor() { return Current(); }

BOOL WINAPI GetCursorPos(POINT* point)
{
    if (!point) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    // Screen coordinates depend on where the window sits: a replay answers them.
    POINT live = State().pointer;
    if (platform_sdl::video::GlobalPointer(&live)) State().pointer = live;
    platform_replay::Filled(platform_replay::Call::GetCursorPos, 0, 0, &live, sizeof live);
    *point = live;
    return TRUE;
}

// The pointer moves at once; the window under it hears WM_MOUSEMOVE through the event path.
BOOL WINAPI SetCursorPos(int x, int y)
{
    State().pointer = KeepInside(POINT{x, y});
    platform_sdl::video::WarpPointer(State().pointer);
    return TRUE;
}

BOOL WINAPI ClipCursor(const RECT* rect)
{
    if (!rect) {
        State().clipped = false;
        platform_sdl::video::ConfinePointer(nullptr);
        return TRUE;
    }
    RECT screen = ScreenRect();
    RECT clip{std::max(rect->left, screen.left), std::max(rect->top, screen.top),
              std::min(rect->right, screen.right), std::min(rect->bottom, screen.bottom)};
    if (clip.right <= clip.left || clip.bottom <= clip.top) {
        // Nothing of it on the screen: the pointer stays where the rectangle is nearest.
        clip = RECT{std::max(screen.left, std::min(rect->left, screen.right - 1)),
                    std::max(screen.top, std::min(rect->top, screen.bottom - 1)), 0, 0};
        clip.right = clip.left + 1;
        clip.bottom = clip.top + 1;
    }
    State().clipped = true;
    State().clip = clip;
    platform_sdl::video::ConfinePointer(&State().clip);
    POINT inside = KeepInside(State().pointer);
    if (inside.x != State().pointer.x || inside.y != State().pointer.y)
        SetCursorPos(inside.x, inside.y);
    return TRUE;
}

BOOL WINAPI GetClipCursor(LPRECT rect)
{
    if (!rect) return FALSE;
    *rect = State().clipped ? State().clip : ScreenRect();
    return TRUE;
}

// Keys and buttons a program sends arrive as input from the event path, as on Windows.
void WINAPI keybd_event(BYTE vkey, BYTE, DWORD flags, ULONG_PTR)
{
    // The extended flag picks the right-hand Ctrl and Alt and the keys of the navigation block.
    platform_sdl::video::SendVk(vkey, (flags & KEYEVENTF_EXTENDEDKEY) != 0,
                                !(flags & KEYEVENTF_KEYUP));
}

void WINAPI mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR)
{
    if (flags & MOUSEEVENTF_MOVE) {
        POINT to;
        if (flags & MOUSEEVENTF_ABSOLUTE) {
            // 0..65535 across the screen.
            RECT screen = ScreenRect();
            to =
                POINT{static_cast<LONG>((static_cast<int64_t>(dx & 0xFFFF) * screen.right) >> 16),
                      static_cast<LONG>((static_cast<int64_t>(dy & 0xFFFF) * screen.bottom) >> 16)};
        } else {
            to = POINT{State().pointer.x + static_cast<LONG>(dx),
                       State().pointer.y + static_cast<LONG>(dy)};
        }
        SetCursorPos(to.x, to.y);
    }
    const struct {
        DWORD flag;
        int button;
        bool down;
    } buttons[] = {{MOUSEEVENTF_LEFTDOWN, 1, true},   {MOUSEEVENTF_LEFTUP, 1, false},
                   {MOUSEEVENTF_RIGHTDOWN, 3, true},  {MOUSEEVENTF_RIGHTUP, 3, false},
                   {MOUSEEVENTF_MIDDLEDOWN, 2, true}, {MOUSEEVENTF_MIDDLEUP, 2, false}};
    for (const auto& b : buttons)
        if (flags & b.flag) platform_sdl::video::SendMouseButton(b.button, b.down, State().pointer);
    if (flags & MOUSEEVENTF_WHEEL) platform_sdl::video::SendWheel(static_cast<int>(data), false);
    if (flags & MOUSEEVENTF_HWHEEL) platform_sdl::video::SendWheel(static_cast<int>(data), true);
}

BOOL WINAPI MessageBeep(UINT)
{
    platform_sdl::video::Beep();
    return TRUE;
}

namespace platform_testing {

void HoldKey(int vkey, bool down)
{
    if (vkey > 0 && vkey <= 0xFF) State().held[static_cast<size_t>(vkey)] = down;
}

}  // namespace platform_testing
