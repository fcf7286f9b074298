// Painting: each window's update region (kept as the rectangle that bounds it), which showing
// a window fills and InvalidateRect grows; WM_PAINT comes from the queue while it is not empty,
// after posted and input messages, until BeginPaint or ValidateRect empties it.
#include "gdi32/gdi32_dc.h"
#include "user32/user32_internal.h"

#include <algorithm>

namespace {

using platform_user32::Window;

RECT ClientArea(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return client;
}

// The part of `rect` inside the client area; empty where they do not meet.
RECT Clipped(HWND hwnd, const RECT* rect)
{
    RECT client = ClientArea(hwnd);
    if (!rect) return client;
    RECT out{std::max(client.left, rect->left), std::max(client.top, rect->top),
             std::min(client.right, rect->right), std::min(client.bottom, rect->bottom)};
    if (out.right <= out.left || out.bottom <= out.top) out = RECT{};
    return out;
}

bool Empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

void Grow(Window& window, const RECT& rect)
{
    if (Empty(rect)) return;
    if (!window.needsPaint) {
        window.update = rect;
    } else {
        window.update.left = std::min(window.update.left, rect.left);
        window.update.top = std::min(window.update.top, rect.top);
        window.update.right = std::max(window.update.right, rect.right);
        window.update.bottom = std::max(window.update.bottom, rect.bottom);
    }
    window.needsPaint = true;
}

void Validate(Window& window)
{
    window.needsPaint = false;
    window.needsErase = false;
    window.update = RECT{};
}

}  // namespace

namespace platform_user32 {

void InvalidateWhole(HWND hwnd)
{
    if (Window* window = FindWindow(hwnd)) {
        Grow(*window, ClientArea(hwnd));
        window->needsErase = window->needsPaint;
    }
}

HWND WindowToPaint(HWND filter)
{
    for (HWND hwnd : TopLevelWindows()) {
        Window* window = FindWindow(hwnd);
        if (window && window->needsPaint && window->visible && !window->minimized &&
            (!filter || filter == hwnd))
            return hwnd;
    }
    return nullptr;
}

}  // namespace platform_user32

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Grow(*window, Clipped(hwnd, rect));
    if (erase && window->needsPaint) window->needsErase = true;
    return TRUE;
}

// The region is kept as one rectangle: validating a part of it validates it only where the
// part covers it whole.
BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT part = Clipped(hwnd, rect);
    const RECT& update = window->update;
    if (!rect || (part.left <= update.left && part.top <= update.top &&
                  part.right >= update.right && part.bottom >= update.bottom))
        Validate(*window);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect) *rect = window->needsPaint ? window->update : RECT{};
    return window->needsPaint;
}

// The window's region is validated and a context on the window given out, its background
// erased first where that was asked for (WM_ERASEBKGND with the context).
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    Window* window = platform_user32::FindWindow(hwnd);
    if (!window || !paint) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    paint->rcPaint = window->needsPaint ? window->update : RECT{};
    bool erase = window->needsErase;
    Validate(*window);
    paint->hdc = GetDC(hwnd);
    if (erase) {
        paint->fErase =
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
        // The background alone is not shown: a window erased on every WM_PAINT would otherwise
        // cover what DirectDraw shows in it. It shows with what the program draws next.
        platform_gdi32::DrewOn(paint->hdc);
    }
    return paint->hdc;
}

// Gives the context back: what was drawn through it shows.
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (paint && paint->hdc) ReleaseDC(hwnd, paint->hdc);
    return IsWindow(hwnd);
}

// A window with something to paint hears WM_PAINT at once, past the queue.
BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (platform_user32::WindowToPaint(hwnd)) SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}
