// Window classes and top-level windows: creation and destruction with their synchronous
// messages, showing and activation, window longs and the default window procedure.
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
};

struct Windows {
    std::vector<WindowClass> classes;
    ATOM nextAtom = 0xC000;
    // Windows by handle; handles only grow, so the last entry is the newest window and no
    // handle value ever comes back.
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t nextHandle = 0x00010010;
    HWND active = nullptr;
};

Windows& State() { return platform_common::KeptState<Windows>(); }

constexpr int kCwUseDefault = static_cast<int>(0x80000000u);
constexpr DWORD kErrorClassHasWindows = 1412;
constexpr DWORD kErrorInvalidIndex = 1413;

void ResetWindows()
{
    for (auto& entry : State().windows) platform_sdl::video::DestroySdlWindow(entry.second->handle);
    State().windows.clear();
    State().classes.clear();
    State().active = nullptr;
    platform_sdl::video::ResetScreen();
    platform_sdl::video::ResetEvents();
}

const int kRegistered = (platform_common::hooks::OnReset(ResetWindows), 0);

bool IsAtom(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// The class `name` (a string or an atom) of `instance`, or any instance's when none matches.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance, bool exactInstance)
{
    if (!name) return nullptr;
    WindowClass* other = nullptr;
    for (auto& cls : State().classes) {
        bool same = IsAtom(name) ? cls.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                                 : strcasecmp(cls.name.c_str(), name) == 0;
        if (!same) continue;
        if (cls.info.hInstance == instance) return &cls;
        other = &cls;
    }
    return exactInstance ? nullptr : other;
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

// Makes hwnd the active window: the previous one hears WA_INACTIVE first, then hwnd WA_ACTIVE.
void Activate(HWND hwnd)
{
    HWND previous = State().active;
    State().active = hwnd;
    if (previous && previous != hwnd) {
        Window* old = platform_user32::FindWindow(previous);
        if (old) Send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized), 0);
    }
    Window* window = platform_user32::FindWindow(hwnd);
    if (window && State().active == hwnd)
        Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, window->minimized), 0);
}

void Deactivate(HWND hwnd)
{
    if (State().active != hwnd) return;
    State().active = nullptr;
    Window* window = platform_user32::FindWindow(hwnd);
    if (window) Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, window->minimized), 0);
}

void Forget(HWND hwnd)
{
    auto it = State().windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == State().windows.end()) return;
    platform_sdl::video::DestroySdlWindow(hwnd);
    State().windows.erase(it);
    if (State().active == hwnd) State().active = nullptr;
}

}  // namespace

namespace platform_user32 {

Window* FindWindow(HWND hwnd)
{
    auto it = State().windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == State().windows.end() ? nullptr : it->second.get();
}

HWND ActiveWindow() { return State().active; }

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    for (const auto& entry : State().windows)
        if (!entry.second->destroying) windows.push_back(entry.second->handle);
    return windows;
}

HWND CurrentWindow()
{
    if (State().active) return State().active;
    for (auto it = State().windows.rbegin(); it != State().windows.rend(); ++it)
        if (!it->second->destroying) return it->second->handle;
    return nullptr;
}

void SetActiveWindow(HWND hwnd)
{
    platform_replay::RecordActive(hwnd);
    State().active = hwnd;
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

ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass)
{
    long armed = 0;
    if (platform_common::hooks::ShouldFail("RegisterClassA", &armed)) {
        SetLastError(static_cast<DWORD>(armed));
        return 0;
    }
    if (!wndClass || !wndClass->lpszClassName || IsAtom(wndClass->lpszClassName) ||
        !*wndClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(wndClass->lpszClassName, wndClass->hInstance, true)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass cls{wndClass->lpszClassName, State().nextAtom, *wndClass, false, {}, nullptr};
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

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    WindowClass* cls = FindClass(className, instance, true);
    if (!cls) {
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
                            int y, int width, int height, HWND, HMENU, HINSTANCE instance, LPVOID)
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
    if (!platform_sdl::video::EnsureVideo()) {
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
    window->instance = instance;
    window->exStyle = exStyle;
    window->style = style & ~(WS_VISIBLE | platform_user32::kWsMinimize);
    window->text = windowName ? windowName : "";
    std::string title = platform_common::codepage1251::ToUtf8(windowName);
    platform_user32::ConnectGlue();
    if (!platform_replay::Replaying()) platform_user32::WatchEndSignals();
    if (!platform_sdl::video::CreateSdlWindow(window->handle, window->style, title.c_str(),
                                              x == kCwUseDefault ? INT32_MIN : x, y, width, height,
                                              PlatformIconImage(cls->info.hIcon))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HWND hwnd = window->handle;
    State().windows[reinterpret_cast<uintptr_t>(hwnd)] = std::move(window);

    if (!Send(hwnd, WM_NCCREATE, 0, 0)) {
        Send(hwnd, WM_NCDESTROY, 0, 0);
        Forget(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    if (Send(hwnd, WM_CREATE, 0, 0) == -1) {
        // Refused creation: the window goes without WM_DESTROY, as on Windows.
        Send(hwnd, WM_NCDESTROY, 0, 0);
        platform_user32::KillWindowTimers(hwnd);
        Forget(hwnd);
        return nullptr;
    }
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
    if (window->visible) {
        window->visible = false;
        UpdateStyle(*window);
        platform_sdl::video::ShowSdlWindow(hwnd, false, window->minimized);
    }
    Deactivate(hwnd);
    Send(hwnd, WM_DESTROY, 0, 0);
    platform_user32::KillWindowTimers(hwnd);
    Send(hwnd, WM_NCDESTROY, 0, 0);
    Forget(hwnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return platform_user32::FindWindow(hwnd) != nullptr; }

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
    window->visible = visible;
    window->minimized = minimized;
    UpdateStyle(*window);
    if (visible != wasVisible || minimized != wasMinimized)
        platform_sdl::video::ShowSdlWindow(hwnd, visible, minimized);

    bool isActive = State().active == hwnd;
    if (!visible || (minimized && !activate)) {
        Deactivate(hwnd);
    } else if (activate && (!isActive || minimized != wasMinimized)) {
        Activate(hwnd);
    } else if (isActive && minimized != wasMinimized) {
        Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimized), 0);
    }
    if (minimized != wasMinimized && IsWindow(hwnd))
        platform_sdl::video::NotifyMinimized(hwnd, minimized);
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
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
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window, through WM_CLOSE as the system menu's Close does.
        if (wParam == VK_F4 && (lParam & (1L << 29))) SendMessageA(hwnd, WM_CLOSE, 0, 0);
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
