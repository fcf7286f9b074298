// The SDL video glue: SDL video start-up, the SDL window behind each HWND, display modes,
// presentation through the window surface, and the test hooks that watch the screen.
// SDL events become messages in video_sdl_events.cpp.
#include "sdl/glue.h"

#include "common/settings.h"
#include "testing.h"
#include "user32/user32_internal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using platform_user32::Window;

int g_presentCount = 0;
bool g_cursorVisible = true;
void (*g_minimizeHandler)(HWND, bool) = nullptr;

bool IsHeadlessDriver(const char* name)
{
    return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}

void SetDefaultHints()
{
    // A software framebuffer (XShm on X11); the accelerated one is Mesa's software GL on
    // machines without 3D hardware and costs four times as much per present.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Signals end the program as they end a Windows program; no quit event stands in for them.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
}

Window* LiveWindow(HWND hwnd)
{
    Window* window = platform_user32::FindWindow(hwnd);
    return window && window->sdl ? window : nullptr;
}

SDL_Rect Letterbox(int imageWidth, int imageHeight, int areaWidth, int areaHeight);

// Puts a display-mode window in full screen (the image scaled into a letterbox) or in a
// window of exactly the mode's size.
void ApplyMode(Window& window, bool fullscreen)
{
    if (fullscreen) {
        SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window.sdl, 0);
        SDL_SetWindowBordered(window.sdl, SDL_TRUE);
        SDL_SetWindowSize(window.sdl, window.modeWidth, window.modeHeight);
        SDL_SetWindowPosition(window.sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    window.modeFullscreen = fullscreen;
    window.lastTarget = nullptr;
}

void FreeConverted(Window& window)
{
    SDL_FreeSurface(window.converted);
    window.converted = nullptr;
}

Window* CurrentLiveWindow() { return LiveWindow(platform_user32::CurrentWindow()); }

}  // namespace

namespace platform_video_glue {

bool EnsureVideo(bool quiet)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SetDefaultHints();
    // Unless the user names a driver, only one with a real screen will do: SDL would fall
    // back to its invisible offscreen driver.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (!requested || !*requested) {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* name = SDL_GetVideoDriver(i);
            if (IsHeadlessDriver(name)) continue;
            if (!drivers.empty()) drivers += ',';
            drivers += name;
        }
        if (drivers.empty()) {
            if (!quiet) std::fprintf(stderr, "platform: no display: SDL has no video driver for a screen\n");
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!quiet) std::fprintf(stderr, "platform: no display: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        if (!quiet) std::fprintf(stderr, "platform: no display: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_ShowCursor(g_cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

void EnsureEvents()
{
    if (SDL_WasInit(SDL_INIT_EVENTS)) return;
    SetDefaultHints();
    SDL_InitSubSystem(SDL_INIT_EVENTS);
}

bool CreateSdlWindow(Window& window, const char* titleUtf8, int x, int y, int width, int height,
                     SDL_Surface* icon)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (window.style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    bool placed = x != INT32_MIN;
    window.sdl = SDL_CreateWindow(titleUtf8, placed ? x : SDL_WINDOWPOS_UNDEFINED,
                                  placed ? y : SDL_WINDOWPOS_UNDEFINED, width > 0 ? width : 1,
                                  height > 0 ? height : 1, flags);
    if (!window.sdl) {
        std::fprintf(stderr, "platform: cannot create a window: %s\n", SDL_GetError());
        return false;
    }
    window.sdlId = SDL_GetWindowID(window.sdl);
    if (icon) SDL_SetWindowIcon(window.sdl, icon);
    WatchX11Window(window.handle, window.sdl);
    return true;
}

void DestroySdlWindow(Window& window)
{
    FreeConverted(window);
    if (window.sdl) SDL_DestroyWindow(window.sdl);
    window.sdl = nullptr;
    window.lastTarget = nullptr;
}

void ShowSdlWindow(Window& window, bool visible, bool minimized)
{
    if (!window.sdl) return;
    if (!visible) {
        SDL_HideWindow(window.sdl);
        return;
    }
    SDL_ShowWindow(window.sdl);
    if (minimized)
        SDL_MinimizeWindow(window.sdl);
    else if (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window.sdl);
}

void SetCursorVisible(bool visible)
{
    g_cursorVisible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool CanShowMessageBox()
{
    return EnsureVideo(true) && !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
}

SDL_Window* MessageBoxParent(HWND owner)
{
    Window* window = LiveWindow(owner);
    return window && window->visible && !window->minimized ? window->sdl : nullptr;
}

void NotifyMinimized(HWND hwnd, bool minimized)
{
    if (g_minimizeHandler) g_minimizeHandler(hwnd, minimized);
}

void ResetScreen() { g_presentCount = 0; }

void ToggleFullscreen(HWND hwnd)
{
    Window* window = LiveWindow(hwnd);
    if (window && window->modeWidth) ApplyMode(*window, !window->modeFullscreen);
}

POINT MapToMode(HWND hwnd, int x, int y)
{
    Window* window = LiveWindow(hwnd);
    if (!window || !window->modeWidth) return POINT{x, y};
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    SDL_Rect box = Letterbox(window->modeWidth, window->modeHeight, width, height);
    if (box.w <= 0 || box.h <= 0) return POINT{0, 0};
    auto map = [](int v, int origin, int extent, int mode) {
        int64_t m = v < origin ? 0 : static_cast<int64_t>(v - origin) * mode / extent;
        return static_cast<LONG>(m >= mode ? mode - 1 : m);
    };
    return POINT{map(x, box.x, box.w, window->modeWidth), map(y, box.y, box.h, window->modeHeight)};
}

}  // namespace platform_video_glue

namespace {

// The largest rectangle of the image's aspect that fits the area, centred.
SDL_Rect Letterbox(int imageWidth, int imageHeight, int areaWidth, int areaHeight)
{
    SDL_Rect box{0, 0, areaWidth, areaHeight};
    if (imageWidth <= 0 || imageHeight <= 0) return box;
    if (static_cast<int64_t>(areaWidth) * imageHeight <= static_cast<int64_t>(areaHeight) * imageWidth)
        box.h = static_cast<int>(static_cast<int64_t>(imageHeight) * areaWidth / imageWidth);
    else
        box.w = static_cast<int>(static_cast<int64_t>(imageWidth) * areaHeight / imageHeight);
    box.x = (areaWidth - box.w) / 2;
    box.y = (areaHeight - box.h) / 2;
    return box;
}

// Copies the image as it is: a colour key or blend mode the display library set for its own
// blits must not reach the screen.
int PlainBlit(SDL_Surface* image, SDL_Surface* target, SDL_Rect* where)
{
    Uint32 key = 0;
    bool keyed = SDL_GetColorKey(image, &key) == 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(image, &blend);
    if (keyed) SDL_SetColorKey(image, SDL_FALSE, 0);
    if (blend != SDL_BLENDMODE_NONE) SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    int result = SDL_BlitSurface(image, nullptr, target, where);
    if (keyed) SDL_SetColorKey(image, SDL_TRUE, key);
    if (blend != SDL_BLENDMODE_NONE) SDL_SetSurfaceBlendMode(image, blend);
    return result;
}

}  // namespace

namespace platform_video {

bool SetDisplayMode(HWND hwnd, int width, int height)
{
    Window* window = LiveWindow(hwnd);
    if (!window || width <= 0 || height <= 0) return false;
    if (!window->modeWidth) {
        SDL_GetWindowPosition(window->sdl, &window->savedX, &window->savedY);
        SDL_GetWindowSize(window->sdl, &window->savedWidth, &window->savedHeight);
        window->savedBorderless = SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_BORDERLESS;
    }
    window->modeWidth = width;
    window->modeHeight = height;
    FreeConverted(*window);
    ApplyMode(*window, !platform_settings::Current().windowed);
    return true;
}

void RestoreDisplayMode(HWND hwnd)
{
    Window* window = LiveWindow(hwnd);
    if (!window || !window->modeWidth) return;
    SDL_SetWindowFullscreen(window->sdl, 0);
    SDL_SetWindowBordered(window->sdl, window->savedBorderless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window->sdl, window->savedWidth, window->savedHeight);
    SDL_SetWindowPosition(window->sdl, window->savedX, window->savedY);
    window->modeWidth = window->modeHeight = 0;
    window->modeFullscreen = false;
    window->lastTarget = nullptr;
    FreeConverted(*window);
}

// An image of the window's size is one converting blit; otherwise it is converted into a
// kept surface of the window's format, which SDL scales into the letterbox without a
// further conversion. Bars are painted only when the window surface changes.
void Present(HWND hwnd, SDL_Surface* image)
{
    Window* window = LiveWindow(hwnd);
    if (!window || !image || window->minimized || window->sdlGone) return;
    SDL_Surface* target = SDL_GetWindowSurface(window->sdl);
    if (!target) return;
    bool fresh = target != window->lastTarget || target->w != window->lastTargetWidth ||
                 target->h != window->lastTargetHeight;
    if (fresh) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        window->lastTarget = target;
        window->lastTargetWidth = target->w;
        window->lastTargetHeight = target->h;
    }
    SDL_Rect box = Letterbox(image->w, image->h, target->w, target->h);
    if (box.w == image->w && box.h == image->h) {
        SDL_Rect where = box;
        PlainBlit(image, target, &where);
    } else {
        SDL_Surface*& converted = window->converted;
        if (converted && (converted->w != image->w || converted->h != image->h ||
                          converted->format->format != target->format->format))
            FreeConverted(*window);
        if (!converted) {
            converted = SDL_CreateRGBSurfaceWithFormat(0, image->w, image->h, target->format->BitsPerPixel,
                                                       target->format->format);
            if (!converted) return;
        }
        PlainBlit(image, converted, nullptr);
        SDL_Rect where = box;
        SDL_BlitScaled(converted, nullptr, target, &where);
    }
    if (fresh)
        SDL_UpdateWindowSurface(window->sdl);
    else
        SDL_UpdateWindowSurfaceRects(window->sdl, &box, 1);
    ++g_presentCount;
}

bool IsMinimized(HWND hwnd)
{
    Window* window = platform_user32::FindWindow(hwnd);
    return window && window->minimized;
}

void SetMinimizeHandler(void (*handler)(HWND hwnd, bool minimized)) { g_minimizeHandler = handler; }

}  // namespace platform_video

namespace platform_testing {

int PresentCount() { return g_presentCount; }

void WindowSize(int* width, int* height)
{
    int w = 0, h = 0;
    if (Window* window = CurrentLiveWindow()) SDL_GetWindowSize(window->sdl, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

DWORD PresentedPixel(int x, int y)
{
    Window* window = CurrentLiveWindow();
    if (!window) return 0;
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
    Uint32 pixel = 0;
    switch (surface->format->BytesPerPixel) {
    case 1: pixel = *p; break;
    case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
    case 3: pixel = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16 : p[2] | p[1] << 8 | p[0] << 16; break;
    default: pixel = *reinterpret_cast<const Uint32*>(p); break;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | b;
}

}  // namespace platform_testing
