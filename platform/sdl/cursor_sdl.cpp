// The glue's side of user32's geometry and pointer calls: the screen's size, window frames in
// screen coordinates (the display mode's while a window shows one full screen, as after a
// real mode switch), moving and titling windows, warping and confining the pointer, the
// keyboard and mouse input a program sends (queued as SDL events for the one event path),
// and the bell.
#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"

#include <SDL.h>

#include <cstring>

namespace {

using platform_sdl::video::SdlWindow;

bool InFullscreenMode(const SdlWindow& window) { return window.modeWidth && window.modeFullscreen; }

// Where the mode's image lies in a full-screen window of the given size: the largest
// rectangle of its aspect, centred (as the presentation scales it).
SDL_Rect ModeBox(const SdlWindow& window, int width, int height)
{
    SDL_Rect box{0, 0, width, height};
    if (static_cast<int64_t>(width) * window.modeHeight <=
        static_cast<int64_t>(height) * window.modeWidth)
        box.h =
            static_cast<int>(static_cast<int64_t>(window.modeHeight) * width / window.modeWidth);
    else
        box.w =
            static_cast<int>(static_cast<int64_t>(window.modeWidth) * height / window.modeHeight);
    box.x = (width - box.w) / 2;
    box.y = (height - box.h) / 2;
    return box;
}

// A point in screen coordinates as SDL window pixels: the centre of the mode pixel in a
// full-screen mode, else relative to the window's client area.
SDL_Point ToWindowPixels(const SdlWindow& window, POINT screen)
{
    if (InFullscreenMode(window)) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window.sdl, &width, &height);
        SDL_Rect box = ModeBox(window, width, height);
        return SDL_Point{box.x + static_cast<int>((2 * static_cast<int64_t>(screen.x) + 1) * box.w /
                                                  (2 * window.modeWidth)),
                         box.y + static_cast<int>((2 * static_cast<int64_t>(screen.y) + 1) * box.h /
                                                  (2 * window.modeHeight))};
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.sdl, &x, &y);
    return SDL_Point{static_cast<int>(screen.x) - x, static_cast<int>(screen.y) - y};
}

void Push(SDL_Event& event)
{
    platform_sdl::video::EnsureEvents();
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

Uint32 CurrentId()
{
    SdlWindow* window = platform_sdl::video::CurrentSdlWindow();
    return window ? window->id : 0;
}

}  // namespace

namespace platform_sdl::video {

void CaptureMouse(bool on)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void ScreenSize(int* width, int* height)
{
    *width = *height = 0;
    SdlWindow* window = CurrentSdlWindow();
    if (window && InFullscreenMode(*window)) {
        *width = window->modeWidth;
        *height = window->modeHeight;
        return;
    }
    SDL_DisplayMode mode{};
    if (EnsureVideo(true) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    }
}

int DisplayCount() { return EnsureVideo(true) ? SDL_GetNumVideoDisplays() : 0; }

bool WindowFrame(HWND hwnd, RECT* client, RECT* frame)
{
    SdlWindow* window = FindSdlWindow(hwnd);
    if (!window) return false;
    if (InFullscreenMode(*window)) {
        *client = *frame = RECT{0, 0, window->modeWidth, window->modeHeight};
        return true;
    }
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    *client = RECT{x, y, x + width, y + height};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_BORDERLESS) &&
        SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    *frame = RECT{x - left, y - top, x + width + right, y + height + bottom};
    return true;
}

void MoveSdlWindow(HWND hwnd, const POINT* position, const SIZE* size)
{
    SdlWindow* window = FindSdlWindow(hwnd);
    if (!window || InFullscreenMode(*window)) return;
    if (size)
        SDL_SetWindowSize(window->sdl, size->cx > 0 ? size->cx : 1, size->cy > 0 ? size->cy : 1);
    if (position) SDL_SetWindowPosition(window->sdl, position->x, position->y);
}

void SetSdlWindowTitle(HWND hwnd, const char* titleUtf8)
{
    if (SdlWindow* window = FindSdlWindow(hwnd)) SDL_SetWindowTitle(window->sdl, titleUtf8);
}

void WarpPointer(POINT screen)
{
    SdlWindow* window = CurrentSdlWindow();
    if (!window) return;
    SDL_Point at = ToWindowPixels(*window, screen);
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    if (at.x >= 0 && at.y >= 0 && at.x < width && at.y < height) {
        SDL_WarpMouseInWindow(window->sdl, at.x, at.y);
    } else if (!InFullscreenMode(*window) && SDL_WarpMouseGlobal(screen.x, screen.y) != 0) {
        // A driver without a pointer of its own (the headless ones) tells the move outside the
        // window as a real one tells it to a window holding the capture.
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->id;
        event.motion.x = at.x;
        event.motion.y = at.y;
        Push(event);
    }
}

bool GlobalPointer(POINT* screen)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || InBrowser() ||
        IsHeadlessDriver(SDL_GetCurrentVideoDriver()))
        return false;
    int x = 0, y = 0;
    SdlWindow* window = CurrentSdlWindow();
    if (!window || !QueryX11Pointer(window->sdl, &x, &y)) SDL_GetGlobalMouseState(&x, &y);
    if (window && InFullscreenMode(*window)) {
        // The screen is the display mode's, scaled onto the real one.
        int left = 0, top = 0;
        SDL_GetWindowPosition(window->sdl, &left, &top);
        *screen = MapToMode(window->hwnd, x - left, y - top);
        return true;
    }
    *screen = POINT{x, y};
    return true;
}

void ConfinePointer(const RECT* screen)
{
    SdlWindow* window = CurrentSdlWindow();
    if (!window) return;
    if (!screen) {
        SDL_SetWindowMouseRect(window->sdl, nullptr);
        return;
    }
    SDL_Point from = ToWindowPixels(*window, POINT{screen->left, screen->top});
    SDL_Point to = ToWindowPixels(*window, POINT{screen->right, screen->bottom});
    SDL_Rect rect{from.x, from.y, to.x - from.x, to.y - from.y};
    SDL_SetWindowMouseRect(window->sdl, rect.w > 0 && rect.h > 0 ? &rect : nullptr);
}

void SendKey(int scancode, bool down)
{
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = CurrentId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = down && IsPushedKeyDown(scancode);
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    // A keypad key sent by its digit's code stays that code whatever NumLock says.
    event.key.keysym.mod = KMOD_NUM;
    SetPushedKey(scancode, down);
    Push(event);
}

void SendMouseButton(int button, bool down, POINT screen)
{
    SdlWindow* window = CurrentSdlWindow();
    SDL_Point at = window ? ToWindowPixels(*window, screen) : SDL_Point{0, 0};
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window ? window->id : 0;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    Push(event);
}

void SendWheel(int delta, bool horizontal)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = CurrentId();
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    float notches = static_cast<float>(delta) / WHEEL_DELTA;
    // SDL counts rightwards positive; Windows too, and for the vertical wheel away from the user.
    if (horizontal) {
        event.wheel.preciseX = notches;
        event.wheel.x = static_cast<Sint32>(notches);
    } else {
        event.wheel.preciseY = notches;
        event.wheel.y = static_cast<Sint32>(notches);
    }
    Push(event);
}

// The X server's bell where there is one; SDL has no sound of its own for this.
void Beep()
{
    SdlWindow* window = CurrentSdlWindow();
    if (window && SDL_WasInit(SDL_INIT_VIDEO)) RingX11Bell(window->sdl);
}

}  // namespace platform_sdl::video
