// Window classes and top-level windows: creation and destruction with their synchronous
// messages, showing, activation and the focus, window longs and the default window procedure.
#include "sdl/video_glue.h"
#include "user32/user32_glue.h"
#include "user32/user32_internal.h"

#include "common/codepage1251.h"
#include "common/hooks.h"
#include "common/state.h"
#include "replay/replay.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

using platform_user32::Window;

struct WindowClass {
    std::string name;
    ATOM atom;
    WNDCLASSA info;
    bool menuIsName = false;  // lpszMenuName: menuName's text, or the number in menuId (none: 0)
    std::string menuName;
    LPCSTR menuId = nullptr;
    HICON iconSmall = nullptr;
};

struct Windows {
    std::vector<WindowClass> classes;
    ATOM nextAtom = 0xC000;
    // Windows by handle; handles only grow, so the last entry is the newest window and no
    // handle value ever comes back.
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t nextHandle = 0x00010010;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    std::vector<HWND> zOrder;  // the top-level windows, topmost first
    bool altAlone = false;     // Alt went down as a system key and nothing else since
};

Windows& State() { return platform_common::KeptState<Windows>(); }

constexpr int kCwUseDefault = static_cast<int>(0x80000000u);
constexpr DWORD kErrorClassHasWindows = 1412;
constexpr DWORD kErrorInvalidIndex = 1413;
constexpr DWORD kErrorChildWithoutParent = 1406;  // ERROR_TLW_WITH_WSCHILD

void ResetWindows()
{
    for (auto& entry : State().windows) platform_sdl::video::DestroySdlWindow(entry.second->handle);
    State().windows.clear();
    State().classes.clear();
    State().active = nullptr;
    State().focus = nullptr;
    State().capture = nullptr;
    State().zOrder.clear();
    State().altAlone = false;
    platform_sdl::video::ResetScreen();
    platform_sdl::video::ResetEvents();
}

const int kRegistered = (platform_common::hooks::OnReset(ResetWindows), 0);

bool IsAtom(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

bool SameClass(const WindowClass& cls, LPCSTR name)
{
    return IsAtom(name) ? cls.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                        : strcasecmp(cls.name.c_str(), name) == 0;
}

// The predefined classes every process has, under their system atoms. Their windows keep
// their text and take the default handling of every message; they draw nothing.
std::vector<WindowClass>& SystemClasses()
{
    static std::vector<WindowClass> classes = [] {
        std::vector<WindowClass> made;
        const struct {
            const char* name;
            ATOM atom;
        } kClasses[] = {{"Button", 0x0080}, {"Static", 0x0082}};
        for (const auto& c : kClasses) {
            WindowClass cls{c.name, c.atom, {}, false, {}, nullptr};
            cls.info.style = CS_DBLCLKS | CS_PARENTDC;
            cls.info.lpfnWndProc = DefWindowProcA;
            made.push_back(cls);
        }
        made[1].info.style = CS_PARENTDC;  // Static takes no double clicks
        return made;
    }();
    return classes;
}

// The class `name` (a string or an atom) of `instance`, or any instance's when none matches;
// then the predefined classes, which belong to every instance.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance, bool exactInstance)
{
    if (!name) return nullptr;
    WindowClass* other = nullptr;
    for (auto& cls : State().classes) {
        if (!SameClass(cls, name)) continue;
        if (cls.info.hInstance == instance) return &cls;
        other = &cls;
    }
    if (other && !exactInstance) return other;
    for (auto& cls : SystemClasses())
        if (SameClass(cls, name)) return &cls;
    return nullptr;
}

bool IsSystemClass(const WindowClass* cls)
{
    const auto& system = SystemClasses();
    return cls >= system.data() && cls < system.data() + system.size();
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window || !window->proc) return 0;
    WNDPROC proc = window->proc;
    return proc(hwnd, message, wParam, lParam);
}

void UpdateStyle(Window& window)
{
    window.style &= ~(WS_VISIBLE | platform_user32::kWsMinimize);
    if (window.visible) window.style |= WS_VISIBLE;
    if (window.minimized) window.style |= platform_user32::kWsMinimize;
}

// Every window of the program hears that the program as a whole became active or inactive.
void SendActivateApp(bool active)
{
    std::vector<HWND> all;
    for (const auto& entry : State().windows) all.push_back(entry.second->handle);
    for (HWND hwnd : all) Send(hwnd, WM_ACTIVATEAPP, active, 0);
}

// The activation moves from `from` to `to` (either may be null) in Windows' order: the old
// window hears WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE), the program WM_ACTIVATEAPP where
// it becomes active or inactive as a whole, the new window WM_NCACTIVATE and WM_ACTIVATE
// (WA_ACTIVE), then the focus follows: WM_KILLFOCUS to the old, WM_SETFOCUS to the new.
void MoveActivation(HWND from, HWND to)
{
    State().active = to;
    if (to) platform_user32::PlaceInZOrder(to, HWND_TOP);
    if (Window* old = from ? platform_user32::FindWindow(from) : nullptr) {
        Send(from, WM_NCACTIVATE, FALSE, 0);
        Send(from, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized),
             reinterpret_cast<LPARAM>(to));
    }
    if (!to || !from) SendActivateApp(to != nullptr);
    Window* window = to ? platform_user32::FindWindow(to) : nullptr;
    if (window && State().active == to) {
        Send(to, WM_NCACTIVATE, TRUE, 0);
        Send(to, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, window->minimized),
             reinterpret_cast<LPARAM>(from));
    }
    HWND lost = State().focus;
    HWND gained = State().active == to ? to : nullptr;
    if (lost == gained) return;
    State().focus = gained;
    if (lost && platform_user32::FindWindow(lost))
        Send(lost, WM_KILLFOCUS, reinterpret_cast<WPARAM>(gained), 0);
    if (gained && State().focus == gained)
        Send(gained, WM_SETFOCUS, reinterpret_cast<WPARAM>(lost), 0);
}

// Makes hwnd the active window.
void Activate(HWND hwnd)
{
    if (State().active != hwnd) MoveActivation(State().active, hwnd);
}

void Deactivate(HWND hwnd)
{
    if (State().active == hwnd) MoveActivation(hwnd, nullptr);
}

// A shown or hidden window hears the change of its position's state (WM_WINDOWPOSCHANGING
// before, WM_WINDOWPOSCHANGED after); nothing moves.
WINDOWPOS PositionOf(HWND hwnd, UINT flags)
{
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    return WINDOWPOS{hwnd,
                     nullptr,
                     frame.left,
                     frame.top,
                     frame.right - frame.left,
                     frame.bottom - frame.top,
                     flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER};
}

void SendPositionChanging(HWND hwnd, UINT flags)
{
    WINDOWPOS position = PositionOf(hwnd, flags);
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
}

void SendPositionChanged(HWND hwnd, UINT flags)
{
    WINDOWPOS position = PositionOf(hwnd, flags);
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

// The client area's size and place, as a new window hears them after WM_CREATE.
void SendSizeAndPlace(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};  // a child's in its parent's client coordinates
    ClientToScreen(hwnd, &origin);
    if (HWND parent = GetParent(hwnd); parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        ScreenToClient(parent, &origin);
    Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

void Forget(HWND hwnd)
{
    auto it = State().windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == State().windows.end()) return;
    platform_user32::ForgetWindowContexts(hwnd);
    platform_sdl::video::DestroySdlWindow(hwnd);
    State().windows.erase(it);
    std::vector<HWND>& order = State().zOrder;
    order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
    if (State().active == hwnd) State().active = nullptr;
    if (State().focus == hwnd) State().focus = nullptr;
    if (State().capture == hwnd) State().capture = nullptr;
}

}  // namespace

namespace platform_user32 {

Window* FindWindow(HWND hwnd)
{
    auto it = State().windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == State().windows.end() ? nullptr : it->second.get();
}

HWND ActiveWindow() { return State().active; }

HWND FocusWindow() { return State().focus; }

HWND CaptureWindow() { return State().capture; }

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    for (const auto& entry : State().windows)
        if (!entry.second->destroying && !entry.second->parent)
            windows.push_back(entry.second->handle);
    return windows;
}

HWND CurrentWindow()
{
    if (State().active) return State().active;
    for (auto it = State().windows.rbegin(); it != State().windows.rend(); ++it)
        if (!it->second->destroying && !it->second->parent) return it->second->handle;
    return nullptr;
}

void SetActiveWindow(HWND hwnd)
{
    platform_replay::RecordActive(hwnd);
    State().active = hwnd;
    State().focus = hwnd;
    if (hwnd) PlaceInZOrder(hwnd, HWND_TOP);
}

void PlaceInZOrder(HWND hwnd, HWND insertAfter)
{
    Window* window = FindWindow(hwnd);
    if (!window || window->parent) return;
    if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
    const bool topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
    std::vector<HWND>& order = State().zOrder;
    order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
    auto isTopmost = [](HWND other) {
        const Window* w = FindWindow(other);
        return w && (w->exStyle & WS_EX_TOPMOST);
    };
    // The band the window belongs to: the topmost windows, then the others.
    auto bandBegin =
        topmost ? order.begin() : std::find_if_not(order.begin(), order.end(), isTopmost);
    auto bandEnd = topmost ? std::find_if_not(order.begin(), order.end(), isTopmost) : order.end();
    auto at = bandBegin;
    if (insertAfter == HWND_BOTTOM) {
        at = bandEnd;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
               insertAfter != HWND_NOTOPMOST) {
        auto after = std::find(bandBegin, bandEnd, insertAfter);
        if (after != bandEnd) at = after + 1;
    }
    // Not below its owner.
    if (window->owner) {
        auto owner = std::find(order.begin(), order.end(), window->owner);
        if (owner != order.end() && owner < at) at = owner;
    }
    at = order.insert(at, hwnd);
    // Its owned windows come along, just above it, in their order.
    std::vector<HWND> owned;
    for (HWND other : order)
        if (const Window* w = FindWindow(other); w && w->owner == hwnd) owned.push_back(other);
    if (owned.empty()) return;
    for (HWND other : owned)
        order.erase(std::remove(order.begin(), order.end(), other), order.end());
    at = std::find(order.begin(), order.end(), hwnd);
    order.insert(at, owned.begin(), owned.end());
}

void SetMinimizedState(HWND hwnd, bool minimized)
{
    platform_replay::RecordMinimized(hwnd, minimized);
    Window* window = FindWindow(hwnd);
    if (!window) return;
    window->minimized = minimized;
    UpdateStyle(*window);
}

}  // namespace platform_user32

namespace {

ATOM Register(const WNDCLASSA* wndClass, HICON iconSmall)
{
    if (!wndClass || !wndClass->lpszClassName || IsAtom(wndClass->lpszClassName) ||
        !*wndClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WindowClass* existing = FindClass(wndClass->lpszClassName, wndClass->hInstance, true);
    if (existing && !IsSystemClass(existing)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass cls{
        wndClass->lpszClassName, State().nextAtom, *wndClass, false, {}, nullptr, iconSmall};
    cls.info.lpszClassName = nullptr;
    cls.info.lpszMenuName = nullptr;
    cls.menuIsName = !IsAtom(wndClass->lpszMenuName);
    if (cls.menuIsName)
        cls.menuName = wndClass->lpszMenuName;
    else
        cls.menuId = wndClass->lpszMenuName;
    State().nextAtom =
        State().nextAtom == 0xFFFF ? 0xC000 : static_cast<ATOM>(State().nextAtom + 1);
    State().classes.push_back(cls);
    return cls.atom;
}

}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass)
{
    long armed = 0;
    if (platform_common::hooks::ShouldFail("RegisterClassA", &armed)) {
        SetLastError(static_cast<DWORD>(armed));
        return 0;
    }
    return Register(wndClass, nullptr);
}

// The same class with a small icon; a structure whose cbSize is not its own is refused.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wndClass)
{
    if (!wndClass || wndClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSA plain{wndClass->style,        wndClass->lpfnWndProc,   wndClass->cbClsExtra,
                    wndClass->cbWndExtra,   wndClass->hInstance,     wndClass->hIcon,
                    wndClass->hCursor,      wndClass->hbrBackground, wndClass->lpszMenuName,
                    wndClass->lpszClassName};
    return Register(&plain, wndClass->hIconSm);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    WindowClass* cls = FindClass(className, instance, true);
    if (!cls || IsSystemClass(cls)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (auto& entry : State().windows) {
        if (entry.second->classAtom == cls->atom) {
            SetLastError(kErrorClassHasWindows);
            return FALSE;
        }
    }
    State().classes.erase(State().classes.begin() + (cls - State().classes.data()));
    return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID parameter)
{
    long armed = 0;
    if (platform_common::hooks::ShouldFail("CreateWindowExA", &armed)) {
        SetLastError(static_cast<DWORD>(armed));
        return nullptr;
    }
    WindowClass* cls = FindClass(className, instance, false);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !IsWindow(parent)) {
        SetLastError(kErrorChildWithoutParent);
        return nullptr;
    }
    if (!child && !platform_sdl::video::EnsureVideo()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (width == kCwUseDefault || height == kCwUseDefault) width = 640, height = 480;

    auto window = std::make_unique<Window>();
    window->handle = reinterpret_cast<HWND>(State().nextHandle);
    State().nextHandle += 0x10;
    window->classAtom = cls->atom;
    window->classStyle = cls->info.style;
    window->proc = cls->info.lpfnWndProc;
    window->classCursor = cls->info.hCursor;
    window->classBackground = cls->info.hbrBackground;
    window->instance = instance;
    window->exStyle = exStyle;
    window->style = style & ~(WS_VISIBLE | platform_user32::kWsMinimize);
    window->text = windowName ? windowName : "";
    if (child) {
        window->parent = parent;
        if (x == kCwUseDefault) x = 0, y = 0;
        window->placed = RECT{x, y, x + width, y + height};
    }
    // The owner of a top-level window is the top-level window that `parent` lies in.
    for (Window* owner = child ? nullptr : platform_user32::FindWindow(parent); owner;
         owner = owner->parent ? platform_user32::FindWindow(owner->parent) : nullptr)
        if (!owner->parent) window->owner = owner->handle;
    std::string title = platform_common::codepage1251::ToUtf8(windowName);
    platform_user32::ConnectGlue();
    if (!platform_replay::Replaying()) platform_user32::WatchEndSignals();
    if (!child &&
        !platform_sdl::video::CreateSdlWindow(window->handle, window->style, title.c_str(),
                                              x == kCwUseDefault ? INT32_MIN : x, y, width, height,
                                              PlatformIconImage(cls->info.hIcon))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HWND hwnd = window->handle;
    State().windows[reinterpret_cast<uintptr_t>(hwnd)] = std::move(window);
    if (!child) platform_user32::PlaceInZOrder(hwnd, HWND_TOP);

    // Both creation messages carry the creation's parameters; lpCreateParams is the
    // caller's own pointer, given back untouched.
    CREATESTRUCTA create{
        parameter,  instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    auto createParam = reinterpret_cast<LPARAM>(&create);
    if (!Send(hwnd, WM_NCCREATE, 0, createParam)) {
        Send(hwnd, WM_NCDESTROY, 0, 0);
        Forget(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&frame));
    if (!IsWindow(hwnd)) return nullptr;
    if (Send(hwnd, WM_CREATE, 0, createParam) == -1) {
        // Refused creation: the window goes without WM_DESTROY, as on Windows.
        Send(hwnd, WM_NCDESTROY, 0, 0);
        platform_user32::KillWindowTimers(hwnd);
        Forget(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    SendSizeAndPlace(hwnd);
    if (!IsWindow(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (window->destroying) return FALSE;
    window->destroying = true;
    if (State().capture == hwnd) {  // released without a word to the window going away
        State().capture = nullptr;
        platform_sdl::video::CaptureMouse(false);
    }
    if (window->visible) {
        SendPositionChanging(hwnd, SWP_HIDEWINDOW);
        window->visible = false;
        UpdateStyle(*window);
        platform_sdl::video::ShowSdlWindow(hwnd, false, window->minimized);
        SendPositionChanged(hwnd, SWP_HIDEWINDOW);
    }
    Deactivate(hwnd);
    Send(hwnd, WM_DESTROY, 0, 0);
    // Then its children and the windows it owns, each with its own messages, before it is gone.
    std::vector<HWND> children;
    for (const auto& entry : State().windows)
        if (entry.second->parent == hwnd || entry.second->owner == hwnd)
            children.push_back(entry.second->handle);
    for (HWND child : children) DestroyWindow(child);
    platform_user32::KillWindowTimers(hwnd);
    Send(hwnd, WM_NCDESTROY, 0, 0);
    Forget(hwnd);
    return TRUE;
}

HWND WINAPI GetParent(HWND hwnd)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (!window) return nullptr;
    return window->parent ? window->parent : (window->style & WS_POPUP) ? window->owner : nullptr;
}

BOOL WINAPI IsWindow(HWND hwnd) { return platform_user32::FindWindow(hwnd) != nullptr; }

// Shown, and so are the windows it lies in.
BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    for (Window* window = platform_user32::FindWindow(hwnd); window;
         window = window->parent ? platform_user32::FindWindow(window->parent) : nullptr)
        if (!window->visible) return FALSE;
    return platform_user32::FindWindow(hwnd) != nullptr;
}

// The Z order of top-level windows, from the top; a child's siblings in the order they were
// made. GW_CHILD gives the first child, GW_OWNER the owner of a top-level window.
HWND WINAPI GetWindow(HWND hwnd, UINT command)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> siblings;
    if (command == GW_CHILD || window->parent) {
        HWND parent = command == GW_CHILD ? hwnd : window->parent;
        for (const auto& entry : State().windows)
            if (entry.second->parent == parent) siblings.push_back(entry.second->handle);
        if (command == GW_CHILD) return siblings.empty() ? nullptr : siblings.front();
    } else {
        siblings = State().zOrder;
    }
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT: return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() || at == siblings.end() ? nullptr : *(at - 1);
    case GW_OWNER: return window->owner;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// Null asks for the top of the Z order.
HWND WINAPI GetTopWindow(HWND hwnd)
{
    if (!hwnd) return State().zOrder.empty() ? nullptr : State().zOrder.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND WINAPI GetActiveWindow() { return platform_user32::ActiveWindow(); }

BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool wasVisible = window->visible, wasMinimized = window->minimized;
    bool visible = true, minimized = false, activate = false;
    switch (cmdShow) {
    case SW_HIDE: visible = false, minimized = wasMinimized; break;
    case SW_SHOWMINIMIZED: minimized = true, activate = true; break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: minimized = true; break;
    case SW_SHOWNOACTIVATE: break;
    case SW_SHOWNA: minimized = wasMinimized; break;
    case SW_SHOW: minimized = wasMinimized, activate = true; break;
    default: activate = true; break;  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWMAXIMIZED, SW_SHOWDEFAULT
    }
    // A window shown or hidden hears it first, then its position's state changing around it.
    UINT shown = visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    if (visible != wasVisible) {
        Send(hwnd, WM_SHOWWINDOW, visible, 0);
        SendPositionChanging(hwnd, shown);
        window = platform_user32::FindWindow(hwnd);
        if (!window) return wasVisible;
    }
    if (window->parent) {
        // A child shows and hides within its parent: no activation, no minimising.
        window->visible = visible;
        UpdateStyle(*window);
        if (visible != wasVisible) SendPositionChanged(hwnd, shown);
        return wasVisible;
    }
    window->visible = visible;
    window->minimized = minimized;
    UpdateStyle(*window);
    if (visible != wasVisible || minimized != wasMinimized)
        platform_sdl::video::ShowSdlWindow(hwnd, visible, minimized);
    if (visible && !wasVisible) platform_user32::InvalidateWhole(hwnd);

    bool isActive = State().active == hwnd;
    if (!visible || (minimized && !activate)) {
        Deactivate(hwnd);
    } else if (activate && !isActive) {
        Activate(hwnd);
    } else if (activate && minimized != wasMinimized) {
        Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimized), 0);
    } else if (isActive && minimized != wasMinimized) {
        Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimized), 0);
    }
    if (visible != wasVisible && IsWindow(hwnd)) SendPositionChanged(hwnd, shown);
    if (minimized != wasMinimized && IsWindow(hwnd))
        platform_sdl::video::NotifyMinimized(hwnd, minimized);
    return wasVisible;
}

HWND WINAPI GetFocus() { return State().focus; }

// Only a window of the program can take the focus; it becomes the active one.
HWND WINAPI SetFocus(HWND hwnd)
{
    HWND previous = State().focus;
    if (!hwnd) {
        if (previous) {
            State().focus = nullptr;
            Send(previous, WM_KILLFOCUS, 0, 0);
        }
        return previous;
    }
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (State().active != hwnd) {
        Activate(hwnd);
    } else if (previous != hwnd) {
        State().focus = hwnd;
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND WINAPI GetCapture() { return State().capture; }

// While a window holds the capture, the mouse's messages go to it wherever the pointer is (the
// event path routes them). The window that held it is told, even when it takes it again.
HWND WINAPI SetCapture(HWND hwnd)
{
    HWND previous = State().capture;
    if (!IsWindow(hwnd)) return previous;
    State().capture = hwnd;
    platform_sdl::video::CaptureMouse(true);
    if (previous) Send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL WINAPI ReleaseCapture()
{
    HWND previous = State().capture;
    State().capture = nullptr;
    platform_sdl::video::CaptureMouse(false);
    if (previous) Send(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWL_HINSTANCE: return static_cast<LONG>(reinterpret_cast<uintptr_t>(window->instance));
    case GWL_ID: return 0;
    default: SetLastError(kErrorInvalidIndex); return 0;
    }
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_NCACTIVATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCHITTEST: {
        RECT frame{};
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return GetWindowRect(hwnd, &frame) && point.x >= frame.left && point.x < frame.right &&
                       point.y >= frame.top && point.y < frame.bottom
                   ? HTCLIENT
                   : HTNOWHERE;
    }
    case WM_SETCURSOR: {
        // In the client area the class cursor shows; a class without one leaves the cursor
        // to the program.
        Window* window = platform_user32::FindWindow(hwnd);
        if (LOWORD(lParam) != HTCLIENT || !window || !window->classCursor) return FALSE;
        SetCursor(window->classCursor);
        return TRUE;
    }
    case WM_ERASEBKGND: {
        // The class brush over the client area, on the context the message carries.
        Window* window = platform_user32::FindWindow(hwnd);
        RECT client{};
        if (!window || !window->classBackground || !wParam || !GetClientRect(hwnd, &client))
            return 0;
        return FillRect(reinterpret_cast<HDC>(wParam), &client, window->classBackground) ? 1 : 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (position && !(position->flags & SWP_NOSIZE)) {
            RECT client{};
            GetClientRect(hwnd, &client);
            SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        }
        if (position && !(position->flags & SWP_NOMOVE)) {
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;  // SC_KEYMENU: the window has no menu to open
        }
    case WM_KEYDOWN: State().altAlone = false; return 0;
    case WM_SYSKEYDOWN:
        State().altAlone = wParam == VK_MENU && !(lParam & (1L << 30))
                               ? true
                               : wParam == VK_MENU && State().altAlone;
        // Alt+F4 closes the window, through WM_CLOSE as the system menu's Close does.
        if (wParam == VK_F4 && (lParam & (1L << 29))) SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
        // Alt pressed and released alone, or F10, asks for the window's menu.
        if ((wParam == VK_MENU && State().altAlone) || (wParam == VK_F10 && message == WM_SYSKEYUP))
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        State().altAlone = false;
        return 0;
    case WM_SETTEXT: {
        Window* window = platform_user32::FindWindow(hwnd);
        if (!window) return FALSE;
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        platform_sdl::video::SetSdlWindowTitle(
            hwnd, platform_common::codepage1251::ToUtf8(window->text.c_str()).c_str());
        return TRUE;
    }
    case WM_GETTEXTLENGTH: {
        Window* window = platform_user32::FindWindow(hwnd);
        return window ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_GETTEXT: {
        // At most wParam - 1 characters and the zero.
        Window* window = platform_user32::FindWindow(hwnd);
        char* out = reinterpret_cast<char*>(lParam);
        if (!window || !out || wParam == 0) return 0;
        size_t count = std::min(window->text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(out, window->text.data(), count);
        out[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    default: return 0;
    }
}

// The text goes through WM_SETTEXT, whose default handling keeps it and titles the window.
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int size)
{
    if (text && size > 0) text[0] = '\0';
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!text || size <= 0) return 0;
    return static_cast<int>(
        Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Send(hwnd, message, wParam, lParam);
}

// The class as registered; the names point at the class's own copies, as on Windows.
BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass)
{
    WindowClass* cls = FindClass(className, instance, true);
    if (!cls || !wndClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wndClass = cls->info;
    wndClass->lpszMenuName = cls->menuIsName ? cls->menuName.c_str() : cls->menuId;
    wndClass->lpszClassName = cls->name.c_str();
    return cls->atom;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wndClass)
{
    WNDCLASSA plain{};
    if (!wndClass || !GetClassInfoA(instance, className, &plain)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    WindowClass* cls = FindClass(className, instance, true);
    UINT size = wndClass->cbSize;
    *wndClass = WNDCLASSEXA{size,
                            plain.style,
                            plain.lpfnWndProc,
                            plain.cbClsExtra,
                            plain.cbWndExtra,
                            plain.hInstance,
                            plain.hIcon,
                            plain.hCursor,
                            plain.hbrBackground,
                            plain.lpszMenuName,
                            plain.lpszClassName,
                            cls->iconSmall};
    return cls->atom;
}
