// The one event path: every SDL event becomes window messages here, through the window
// library's side (keys with their Win32 key data, text for TranslateMessage, the pointer in
// display-mode coordinates and its wheel, activation on minimise and restore, close
// requests), and the test hooks that push SDL events.
#include "testing.h"
#include "common/codepage1251.h"
#include "common/state.h"
#include "sdl/sdl_internal.h"
#include "sdl/video_glue.h"

#include <SDL.h>

#include <bitset>
#include <cmath>
#include <cstring>

namespace {

using platform_sdl::video::SdlWindow;
using platform_sdl::video::Side;
using platform_sdl::video::WindowInfo;

struct Events {
    std::bitset<SDL_NUM_SCANCODES> keys;       // down, as the messages so far tell it
    std::bitset<SDL_NUM_SCANCODES> swallowed;  // presses not delivered (Alt+Enter)
    bool altAlone = false;                     // Alt is down and no other key was pressed since
    Uint32 buttons = 0;                        // SDL_BUTTON masks, as the messages tell it
    Uint32 pushedButtons = 0;                  // as the test hooks pushed them
    int pushedX = 0, pushedY = 0;
    int idleWaits = 0;
    // The pointer in window pixels as the last motion told it, for that window's clicks.
    Uint32 pointerWindow = 0;
    int pointerX = 0, pointerY = 0;
};

Events& State() { return platform_common::KeptState<Events>(); }

bool Down(SDL_Scancode a, SDL_Scancode b) { return State().keys[a] || State().keys[b]; }

// The window an event is for: its own, else where input without a window goes.
HWND TargetOf(Uint32 windowId)
{
    SdlWindow* screen = platform_sdl::video::FindSdlWindowById(windowId);
    WindowInfo window;
    if (screen && platform_sdl::video::Describe(screen->hwnd, &window) && !window.destroying)
        return screen->hwnd;
    return Side().current();
}

WPARAM MouseFlags()
{
    WPARAM flags = 0;
    if (State().buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (State().buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (State().buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    if (Down(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT)) flags |= MK_SHIFT;
    if (Down(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL)) flags |= MK_CONTROL;
    return flags;
}

void RequestClose(HWND hwnd)
{
    if (hwnd && !Side().queued(hwnd, WM_CLOSE)) Side().post(hwnd, WM_CLOSE, 0, 0);
}

// Key data as Windows packs it: repeat count 1, scan code, extended flag, context (Alt),
// previous state, transition.
void HandleKey(const SDL_KeyboardEvent& key)
{
    SDL_Scancode scancode = key.keysym.scancode;
    int vkey = platform_sdl::video::VkFromScancode(scancode);
    if (!(key.keysym.mod & KMOD_NUM))
        vkey = platform_sdl::video::KeypadNavigationVk(scancode, vkey);
    if (!vkey) return;
    HWND hwnd = TargetOf(key.windowID);
    bool down = key.type == SDL_KEYDOWN;
    bool wasDown = State().keys[scancode];
    bool isAlt = scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
    bool otherAlt = scancode == SDL_SCANCODE_LALT ? State().keys[SDL_SCANCODE_RALT]
                                                  : State().keys[SDL_SCANCODE_LALT];
    bool altHeld = isAlt ? otherAlt : Down(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    bool ctrl = Down(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    State().keys[scancode] = down;

    if (vkey == VK_RETURN && altHeld && down) {
        SdlWindow* screen = platform_sdl::video::FindSdlWindow(hwnd);
        if (screen && screen->modeWidth) {
            if (!wasDown) platform_sdl::video::ToggleFullscreen(hwnd);
            State().swallowed[scancode] = true;
            return;
        }
    }
    if (!down && State().swallowed[scancode]) {
        State().swallowed[scancode] = false;
        return;
    }
    if (!hwnd) return;

    bool alt = (isAlt && down) || altHeld;  // Alt down while this key goes down or up
    bool system;
    if (isAlt && !down)
        system = State().altAlone && !ctrl;  // Alt released without another key: still a system key
    else
        system = (alt && !ctrl) || vkey == VK_F10;
    if (isAlt && down && !wasDown)
        State().altAlone = true;
    else if (!isAlt && down)
        State().altAlone = false;

    bool extended = false;
    unsigned scan = platform_sdl::video::ScanCodeOf(scancode, &extended);
    DWORD data = 1 | (scan & 0xFF) << 16;
    if (extended) data |= 1u << 24;
    if (system && alt) data |= 1u << 29;
    if (down ? wasDown : true) data |= 1u << 30;
    if (!down) data |= 1u << 31;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Side().post(hwnd, message, static_cast<WPARAM>(vkey), static_cast<LPARAM>(data));
}

// Where a pointer message at (x, y) in the pixels of `hwnd`'s window goes, as Windows sends it:
// to the window holding the capture wherever the pointer is, in that window's client
// coordinates (beyond its edges too); else to the window under the pointer. Off every window
// (SDL reports a drag past the edge, as X keeps the pointer to the window a press began in)
// nothing is sent, and the pointer's place is noted. False when nothing is to be sent.
bool RoutePointer(HWND hwnd, int x, int y, HWND* target, POINT* point)
{
    SdlWindow* screen = platform_sdl::video::FindSdlWindow(hwnd);
    int width = 0, height = 0;
    if (screen) SDL_GetWindowSize(screen->sdl, &width, &height);
    // A full-screen window covers the screen: the pointer is always over it.
    bool inside = !screen || (screen->modeWidth && screen->modeFullscreen) ||
                  (x >= 0 && y >= 0 && x < width && y < height);
    HWND capture = Side().capture();
    *point = platform_sdl::video::MapToMode(hwnd, x, y);
    if (!capture && !inside) {
        Side().clientToScreen(hwnd, point);
        Side().notePointer(*point);
        return false;
    }
    *target = capture ? capture : hwnd;
    if (*target != hwnd) {
        POINT origin{0, 0};
        Side().clientToScreen(hwnd, point);
        Side().clientToScreen(*target, &origin);
        point->x -= origin.x;
        point->y -= origin.y;
    }
    Side().setLastMouse(*point);
    return true;
}

void HandleMotion(const SDL_MouseMotionEvent& motion)
{
    State().pointerWindow = motion.windowID;
    State().pointerX = motion.x;
    State().pointerY = motion.y;
    HWND hwnd = TargetOf(motion.windowID);
    HWND target = nullptr;
    POINT point{};
    if (!hwnd || !RoutePointer(hwnd, motion.x, motion.y, &target, &point)) return;
    Side().post(target, WM_MOUSEMOVE, MouseFlags(), MAKELPARAM(point.x, point.y));
}

void HandleButton(const SDL_MouseButtonEvent& button)
{
    if (button.button < SDL_BUTTON_LEFT || button.button > SDL_BUTTON_RIGHT) return;
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (down)
        State().buttons |= SDL_BUTTON(button.button);
    else
        State().buttons &= ~SDL_BUTTON(button.button);
    HWND hwnd = TargetOf(button.windowID);
    // SDL gives a click the position of its own last motion, which a window that appeared or
    // moved under a still pointer does not have; SyncPointer's motion does.
    bool known = State().pointerWindow && State().pointerWindow == button.windowID;
    HWND target = nullptr;
    POINT point{};
    if (!hwnd || !RoutePointer(hwnd, known ? State().pointerX : button.x,
                               known ? State().pointerY : button.y, &target, &point))
        return;
    WindowInfo window;
    if (!platform_sdl::video::Describe(target, &window)) return;
    // SDL counts successive clicks; every second one is a double click.
    bool doubleClick =
        down && button.clicks >= 2 && button.clicks % 2 == 0 && (window.classStyle & CS_DBLCLKS);
    static const UINT kMessages[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                         {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
                                         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}};
    UINT message = kMessages[button.button - 1][doubleClick ? 2 : down ? 0 : 1];
    Side().post(target, message, MouseFlags(), MAKELPARAM(point.x, point.y));
}

// A turn of the wheel goes to the window with the focus, with the keys and buttons held and the
// pointer in screen coordinates; Windows counts WHEEL_DELTA a notch, positive away from the
// user (vertical) and to the right (horizontal).
void HandleWheel(const SDL_MouseWheelEvent& wheel)
{
    HWND hwnd = TargetOf(wheel.windowID);
    if (!hwnd) return;
    float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    struct Turn {
        UINT message;
        float notches;
    } turns[] = {{WM_MOUSEWHEEL, wheel.preciseY}, {WM_MOUSEHWHEEL, wheel.preciseX}};
    POINT point = Side().lastMouse();
    Side().clientToScreen(hwnd, &point);
    for (const Turn& turn : turns) {
        int delta = static_cast<int>(std::lround(sign * turn.notches * WHEEL_DELTA));
        if (delta)
            Side().post(hwnd, turn.message, MAKEWPARAM(MouseFlags(), static_cast<short>(delta)),
                        MAKELPARAM(point.x, point.y));
    }
}

// The program gains or loses the activation from outside, as Windows tells it: the program as a
// whole (WM_ACTIVATEAPP), the window's frame and the window, then the focus.
void PostActivation(HWND hwnd, bool active, bool minimized)
{
    if (active) {
        Side().post(hwnd, WM_ACTIVATEAPP, TRUE, 0);
        Side().post(hwnd, WM_NCACTIVATE, TRUE, 0);
        Side().post(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimized), 0);
        Side().post(hwnd, WM_SETFOCUS, 0, 0);
    } else {
        Side().post(hwnd, WM_NCACTIVATE, FALSE, 0);
        Side().post(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimized), 0);
        Side().post(hwnd, WM_ACTIVATEAPP, FALSE, 0);
        Side().post(hwnd, WM_KILLFOCUS, 0, 0);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event)
{
    SdlWindow* screen = platform_sdl::video::FindSdlWindowById(event.windowID);
    WindowInfo window;
    if (!screen || !platform_sdl::video::Describe(screen->hwnd, &window) || window.destroying)
        return;
    HWND hwnd = screen->hwnd;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: RequestClose(hwnd); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (window.minimized) break;
        Side().setMinimized(hwnd, true);
        if (Side().active() == hwnd) Side().activate(nullptr);
        PostActivation(hwnd, false, true);
        platform_sdl::video::NotifyMinimized(hwnd, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (!window.minimized) break;
        Side().setMinimized(hwnd, false);
        Side().activate(hwnd);
        PostActivation(hwnd, true, false);
        platform_sdl::video::NotifyMinimized(hwnd, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (Side().active() == hwnd || !window.visible) break;
        Side().activate(hwnd);
        PostActivation(hwnd, true, window.minimized);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (Side().active() != hwnd) break;
        Side().activate(nullptr);
        PostActivation(hwnd, false, window.minimized);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The window surface still holds the last picture; show it again.
        platform_sdl::video::ShowLastFrame(screen->sdl);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL makes a new window surface, which may even lie where the old one did: the next
        // present paints it whole instead of only what changed.
        platform_sdl::video::RepaintNextPresent(screen->sdl);
        break;
    default: break;
    }
}

void HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_TEXTINPUT:
        Side().keyText(platform_common::codepage1251::FromUtf8(event.text.text));
        break;
    case SDL_MOUSEMOTION: HandleMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleButton(event.button); break;
    case SDL_MOUSEWHEEL: HandleWheel(event.wheel); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_QUIT: RequestClose(Side().current()); break;
    case SDL_SYSWMEVENT: platform_sdl::video::NoteX11Event(event.syswm.msg); break;
    default: break;
    }
}

Uint32 CurrentSdlId()
{
    SdlWindow* window = platform_sdl::video::CurrentSdlWindow();
    return window ? window->id : 0;
}

void Push(SDL_Event& event)
{
    platform_sdl::video::EnsureEvents();
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 which)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = CurrentSdlId();
    event.window.event = which;
    Push(event);
}

}  // namespace

namespace platform_sdl::video {

void PumpEvents()
{
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        if (InBrowser()) FollowPageFullscreen();
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            HandleEvent(event);
        // A window destroyed from outside is asked to close, as a window manager's close would.
        while (HWND gone = TakeGoneX11Window()) {
            if (SdlWindow* window = platform_sdl::video::FindSdlWindow(gone)) {
                window->gone = true;
                RequestClose(gone);
            }
        }
    }
}

void SyncPointer(SdlWindow& window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        return;
    if (SDL_GetWindowFlags(window.sdl) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return;
    int screenX = 0, screenY = 0, left = 0, top = 0, width = 0, height = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    SDL_GetWindowPosition(window.sdl, &left, &top);
    SDL_GetWindowSize(window.sdl, &width, &height);
    int x = screenX - left, y = screenY - top;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Crossings from before the window moved are queued first, so this motion comes after them.
    SDL_PumpEvents();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.windowID = window.id;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void WaitForEvent(int milliseconds)
{
    ++State().idleWaits;
    if (milliseconds <= 0) return;
    if (InBrowser())
        SleepInBrowser(milliseconds);  // SDL's wait would hold the page's only thread
    else if (SDL_WasInit(SDL_INIT_EVENTS))
        SDL_WaitEventTimeout(nullptr, milliseconds);  // null: the event stays queued
    else
        SDL_Delay(static_cast<Uint32>(milliseconds));  // no event can come; only time passes
}

int IdleWaitCount() { return State().idleWaits; }

void PumpDevices()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
}

bool IsMouseButtonDown(int button)
{
    Uint32 mask = SDL_BUTTON(button);
    if (State().pushedButtons & mask) return true;
    return SDL_WasInit(SDL_INIT_VIDEO) && (SDL_GetMouseState(nullptr, nullptr) & mask);
}

void ResetEvents()
{
    State().keys.reset();
    State().swallowed.reset();
    State().altAlone = false;
    State().buttons = State().pushedButtons = 0;
    State().pushedX = State().pushedY = 0;
    State().idleWaits = 0;
    State().pointerWindow = 0;
    State().pointerX = State().pointerY = 0;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

}  // namespace platform_sdl::video

namespace platform_testing {

void PushMouseMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = CurrentSdlId();
    event.motion.state = State().pushedButtons;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - State().pushedX;
    event.motion.yrel = y - State().pushedY;
    State().pushedX = x;
    State().pushedY = y;
    Push(event);
}

void PushMouseButton(int button, bool down, int clicks)
{
    if (down)
        State().pushedButtons |= SDL_BUTTON(button);
    else
        State().pushedButtons &= ~SDL_BUTTON(button);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = CurrentSdlId();
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = State().pushedX;
    event.button.y = State().pushedY;
    Push(event);
}

void PushKey(int vkey, bool down)
{
    platform_sdl::video::SendKey(platform_sdl::video::ScancodeFromVk(vkey), down);
}

void PushText(const char* utf8)
{
    if (!utf8) return;
    // SDL's text events hold up to 31 bytes; longer text goes in pieces cut between characters.
    size_t length = std::strlen(utf8), at = 0;
    const size_t most = sizeof(SDL_TextInputEvent::text) - 1;
    while (at < length) {
        size_t count = length - at < most ? length - at : most;
        while (count < length - at && (static_cast<unsigned char>(utf8[at + count]) & 0xC0) == 0x80)
            --count;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = CurrentSdlId();
        std::memcpy(event.text.text, utf8 + at, count);
        Push(event);
        at += count;
    }
}

void PushCloseRequest() { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }

void PushMinimized(bool minimized)
{
    PushWindowEvent(minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

}  // namespace platform_testing
