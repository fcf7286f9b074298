// Device contexts of windows and of the screen: GetDC and ReleaseDC (BeginPaint and EndPaint
// take theirs here too). A window's contexts draw on pixels of its client area's size that the
// window keeps; giving back a context that drew shows them through the present. The screen's
// contexts (GetDC(NULL)) draw on pixels of the desktop's size that nothing shows.
#include "gdi32/gdi32_dc.h"
#include "sdl/surface_glue.h"
#include "sdl/video_glue.h"
#include "user32/user32_internal.h"

#include "common/state.h"

#include <algorithm>
#include <map>

namespace platform_user32 {

WindowPixels::~WindowPixels() { platform_sdl::surface::FreeSurface(surface); }

}  // namespace platform_user32

namespace {

using platform_user32::Window;
using platform_user32::WindowPixels;

struct Contexts {
    std::map<HDC, HWND> out;  // every context given out, and its window (null: the screen)
    WindowPixels screen;
};

Contexts& State() { return platform_common::KeptState<Contexts>(); }

// Pixels of the size asked for, made anew (black) when the size changed; false when they
// cannot be made.
bool Fit(WindowPixels& pixels, int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (pixels.surface && pixels.width == width && pixels.height == height) return true;
    platform_sdl::surface::FreeSurface(pixels.surface);
    pixels.surface = nullptr;
    pixels.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    pixels.surface =
        platform_sdl::surface::WrapPixels(pixels.pixels.data(), width, height, 32, width * 4);
    pixels.width = width;
    pixels.height = height;
    return pixels.surface != nullptr;
}

}  // namespace

namespace platform_user32 {

void ForgetWindowContexts(HWND hwnd)
{
    auto& out = State().out;
    for (auto it = out.begin(); it != out.end();) {
        if (it->second != hwnd) {
            ++it;
            continue;
        }
        platform_gdi32::DeleteSurfaceDC(it->first);
        it = out.erase(it);
    }
}

}  // namespace platform_user32

HDC WINAPI GetDC(HWND hwnd)
{
    WindowPixels* pixels = &State().screen;
    int width = 0, height = 0;
    if (hwnd) {
        Window* window = platform_user32::FindWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        RECT client{};
        GetClientRect(hwnd, &client);
        width = client.right, height = client.bottom;
        if (!window->pixels) window->pixels = std::make_unique<WindowPixels>();
        pixels = window->pixels.get();
    } else {
        platform_sdl::video::ScreenSize(&width, &height);
    }
    if (!Fit(*pixels, width, height)) return nullptr;
    HDC dc = platform_gdi32::CreateSurfaceDC(pixels->surface);
    if (dc) State().out[dc] = hwnd;
    return dc;
}

// 1 for a context GetDC gave out, 0 for any other.
int WINAPI ReleaseDC(HWND hwnd, HDC dc)
{
    auto& out = State().out;
    auto found = out.find(dc);
    if (found == out.end()) return 0;
    const HWND owner = found->second;
    (void)hwnd;  // Windows gives back a window's own context whatever window is named
    const bool drew = platform_gdi32::DrewOn(dc);
    platform_gdi32::DeleteSurfaceDC(dc);
    out.erase(found);
    if (drew && owner) {
        Window* window = platform_user32::FindWindow(owner);
        if (window && window->pixels && window->pixels->surface)
            platform_sdl::video::Present(owner, window->pixels->surface);
    }
    return 1;
}
