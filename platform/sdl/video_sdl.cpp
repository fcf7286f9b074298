// The SDL video glue: SDL video start-up, the SDL window behind each HWND and display modes.
// Presentation is in present_sdl.cpp.
// SDL events become messages in events_sdl.cpp.
#include "sdl/start_sdl.h"
#include "sdl/present_gpu.h"
#include "sdl/sdl_internal.h"
#include "sdl/video_glue.h"

#include "replay/replay.h"

#include "common/settings.h"
#include "common/state.h"
#include "testing.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using platform_sdl::video::SdlWindow;

// Until the window library registers its side, there are no windows.
const platform_sdl::video::WindowSide kNoWindows = {
    [](HWND, platform_sdl::video::WindowInfo*) { return false; },
    []() -> HWND { return nullptr; },
    []() -> HWND { return nullptr; },
    [](HWND) {},
    [](HWND, bool) {},
    [](HWND, UINT, WPARAM, LPARAM) {},
    [](HWND, UINT) { return false; },
    [](const std::string&) {},
    []() {
        return POINT{0, 0};
    },
    [](POINT) {},
    [](HWND, POINT*) {},
    []() -> HWND { return nullptr; },
    [](POINT) {},
};

using MinimizeHandler = void (*)(HWND, bool);

// The SDL side of every window, by handle.
struct Screen {
    std::map<HWND, std::unique_ptr<SdlWindow>> sdlWindows;
    bool cursorVisible = true;
    bool displayMissing = false;  // a window was asked for where no display could be opened
    MinimizeHandler minimizeHandler = nullptr;
    const platform_sdl::video::WindowSide* side = &kNoWindows;
};

Screen& State() { return platform_common::KeptState<Screen>(); }

void SetDefaultHints()
{
    // A software framebuffer (XShm on X11); the accelerated one is Mesa's software GL on
    // machines without 3D hardware and costs four times as much per present.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // SDL's own handlers would make SIGINT and SIGTERM a quit event: SIGTERM and SIGHUP become
    // WM_CLOSE through the platform's (user32_session.cpp), and SIGINT ends the program.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
    platform_sdl::video::SetBrowserHints();
}

SdlWindow* LiveWindow(HWND hwnd) { return platform_sdl::video::FindSdlWindow(hwnd); }

// SDL copies the icon into the window system's own form as it is set.
void SetIcon(SDL_Window* window, const platform_sdl::video::IconImage& icon)
{
    auto* pixels = const_cast<uint32_t*>(icon.argb.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Borderless, placed and sized over the whole display the window is on. Without a window
// manager this is full screen; with one it is what remains when the manager ignores the
// full-screen request. Only what changes is set: SDL waits for a move or resize to be seen.
void CoverDisplay(SdlWindow& window)
{
    int display = SDL_GetWindowDisplayIndex(window.sdl);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    SDL_SetWindowBordered(window.sdl, SDL_FALSE);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowSize(window.sdl, &w, &h);
    if (w != bounds.w || h != bounds.h) SDL_SetWindowSize(window.sdl, bounds.w, bounds.h);
    SDL_GetWindowPosition(window.sdl, &x, &y);
    if (x != bounds.x || y != bounds.y) SDL_SetWindowPosition(window.sdl, bounds.x, bounds.y);
    SDL_RaiseWindow(window.sdl);
}

// In the browser, a display-mode window covers the screen while the page's canvas is in full
// screen (the present scales into it as into a full-screen window) and is the mode's size
// otherwise.
void FollowPage(SdlWindow& window)
{
    int width = window.modeWidth, height = window.modeHeight;
    const bool fullscreen = platform_sdl::video::PageFullscreenSize(&width, &height);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdl, &w, &h);
    if (fullscreen == window.modeFullscreen && w == width && h == height) return;
    SDL_SetWindowSize(window.sdl, width, height);
    window.modeFullscreen = fullscreen;
    platform_sdl::video::ForgetPresent(window.sdl);
}

// Puts a display-mode window in full screen (the image scaled into a letterbox) or in a
// window of exactly the mode's size. On X11 without a window manager nobody answers SDL's
// full-screen request (SDL waits for the answer, and the window keeps its size): the window
// covers the display itself there.
void ApplyMode(SdlWindow& window, bool fullscreen)
{
    if (platform_sdl::video::InBrowser()) {
        // The page goes to full screen and back when the browser says; the window follows.
        platform_sdl::video::RequestPageFullscreen(fullscreen);
        FollowPage(window);
        return;
    }
    if (fullscreen) {
        int manager = platform_sdl::video::X11WindowManagerRunning(window.sdl);
        if (manager >= 0) CoverDisplay(window);
        if (manager != 0) SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window.sdl, 0);
        SDL_SetWindowBordered(window.sdl, SDL_TRUE);
        SDL_SetWindowSize(window.sdl, window.modeWidth, window.modeHeight);
        SDL_SetWindowPosition(window.sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    window.modeFullscreen = fullscreen;
    platform_sdl::video::ForgetPresent(window.sdl);
    platform_sdl::video::SyncPointer(window);
}

}  // namespace

namespace platform_sdl::video {

SdlWindow* FindSdlWindow(HWND hwnd)
{
    auto it = State().sdlWindows.find(hwnd);
    return it == State().sdlWindows.end() ? nullptr : it->second.get();
}

SdlWindow* FindSdlWindowById(uint32_t id)
{
    if (id == 0) return nullptr;
    for (auto& entry : State().sdlWindows)
        if (entry.second->id == id) return entry.second.get();
    return nullptr;
}

SdlWindow* CurrentSdlWindow() { return FindSdlWindow(Side().current()); }

void SetWindowSide(const WindowSide* side) { State().side = side ? side : &kNoWindows; }

const WindowSide& Side() { return *State().side; }

bool Describe(HWND hwnd, WindowInfo* info) { return hwnd && Side().describe(hwnd, info); }

bool IsHeadlessDriver(const char* name)
{
    return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}

bool EnsureVideo(bool quiet)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SetDefaultHints();
    auto missing = [quiet](const char* why) {
        if (!quiet) {
            std::fprintf(stderr, "platform: no display: %s\n", why);
            State().displayMissing = true;
        }
        return false;
    };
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
        if (drivers.empty()) return missing("SDL has no video driver for a screen");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (platform_sdl::start::InitSubSystem(SDL_INIT_VIDEO) != 0) return missing(SDL_GetError());
    if (SDL_GetNumVideoDisplays() < 1) {
        missing(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    State().displayMissing = false;
    SDL_ShowCursor(State().cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    WatchKeyPresses();
    return true;
}

bool DisplayMissing() { return State().displayMissing; }

void EnsureEvents()
{
    if (SDL_WasInit(SDL_INIT_EVENTS)) return;
    SetDefaultHints();
    platform_sdl::start::InitSubSystem(SDL_INIT_EVENTS);
}

bool CreateSdlWindow(HWND hwnd, DWORD style, const char* titleUtf8, int x, int y, int width,
                     int height, const IconImage* icon)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    bool placed = x != INT32_MIN;
    auto create = [&](Uint32 with) {
        return SDL_CreateWindow(titleUtf8, placed ? x : SDL_WINDOWPOS_UNDEFINED,
                                placed ? y : SDL_WINDOWPOS_UNDEFINED, width > 0 ? width : 1,
                                height > 0 ? height : 1, flags | with);
    };
    // An OpenGL window where the GPU path may present, so that its renderer needs no new
    // window; a plain one where the driver has no OpenGL.
    SDL_Window* sdl = WantsGlWindow() ? create(SDL_WINDOW_OPENGL) : nullptr;
    if (!sdl) sdl = create(0);
    if (!sdl) {
        std::fprintf(stderr, "platform: cannot create a window: %s\n", SDL_GetError());
        return false;
    }
    auto window = std::make_unique<SdlWindow>();
    window->hwnd = hwnd;
    window->sdl = sdl;
    window->id = SDL_GetWindowID(sdl);
    if (icon) SetIcon(sdl, *icon);
    State().sdlWindows[hwnd] = std::move(window);
    WatchX11Window(hwnd, sdl);
    return true;
}

void DestroySdlWindow(HWND hwnd)
{
    auto it = State().sdlWindows.find(hwnd);
    if (it == State().sdlWindows.end()) return;
    ForgetPresent(it->second->sdl);
    SDL_DestroyWindow(it->second->sdl);
    State().sdlWindows.erase(it);
}

void ShowSdlWindow(HWND hwnd, bool visible, bool minimized)
{
    SdlWindow* window = LiveWindow(hwnd);
    if (!window) return;
    if (!visible) {
        SDL_HideWindow(window->sdl);
        return;
    }
    SDL_ShowWindow(window->sdl);
    if (minimized)
        SDL_MinimizeWindow(window->sdl);
    else if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window->sdl);
    if (!minimized) SyncPointer(*window);
}

void SetCursorVisible(bool visible)
{
    State().cursorVisible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void NotifyMinimized(HWND hwnd, bool minimized)
{
    platform_replay::RecordSurfacesLost(hwnd, minimized);
    if (State().minimizeHandler) State().minimizeHandler(hwnd, minimized);
}

void ResetScreen() { ResetPresent(); }

void ToggleFullscreen(HWND hwnd)
{
    SdlWindow* window = LiveWindow(hwnd);
    if (window && window->modeWidth) ApplyMode(*window, !window->modeFullscreen);
}

void FollowPageFullscreen()
{
    for (auto& entry : State().sdlWindows)
        if (entry.second->modeWidth) FollowPage(*entry.second);
}

bool SetDisplayMode(HWND hwnd, int width, int height)
{
    SdlWindow* window = LiveWindow(hwnd);
    if (!window || width <= 0 || height <= 0) return false;
    if (!window->modeWidth) {
        SDL_GetWindowPosition(window->sdl, &window->savedX, &window->savedY);
        SDL_GetWindowSize(window->sdl, &window->savedWidth, &window->savedHeight);
        window->savedBorderless = SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_BORDERLESS;
    }
    window->modeWidth = width;
    window->modeHeight = height;
    platform_sdl::video::ForgetPresent(window->sdl);
    ApplyMode(*window, !platform_common::settings::Current().windowed);
    return true;
}

void RestoreDisplayMode(HWND hwnd)
{
    SdlWindow* window = LiveWindow(hwnd);
    if (!window || !window->modeWidth) return;
    platform_sdl::video::RequestPageFullscreen(false);
    SDL_SetWindowFullscreen(window->sdl, 0);
    SDL_SetWindowBordered(window->sdl, window->savedBorderless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window->sdl, window->savedWidth, window->savedHeight);
    SDL_SetWindowPosition(window->sdl, window->savedX, window->savedY);
    window->modeWidth = window->modeHeight = 0;
    window->modeFullscreen = false;
    platform_sdl::video::ForgetPresent(window->sdl);
    platform_sdl::video::SyncPointer(*window);
}

bool IsMinimized(HWND hwnd)
{
    platform_sdl::video::WindowInfo window;
    return platform_sdl::video::Describe(hwnd, &window) && window.minimized;
}

void SetMinimizeHandler(void (*handler)(HWND hwnd, bool minimized))
{
    State().minimizeHandler = handler;
}

}  // namespace platform_sdl::video

namespace platform_testing {

void WindowSize(int* width, int* height)
{
    int w = 0, h = 0;
    if (SdlWindow* window = platform_sdl::video::CurrentSdlWindow())
        SDL_GetWindowSize(window->sdl, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace platform_testing
