// The SDL glue's video and events: the SDL window behind each window, display modes,
// presentation, the one event path, the keyboard and the pointer. The window library
// (user32) calls down into it, and registers a WindowSide through which the event path
// reaches its windows and queue.
#ifndef PLATFORM_SDL_VIDEO_GLUE_H
#define PLATFORM_SDL_VIDEO_GLUE_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/box.h"

struct SDL_Surface;
struct SDL_Window;
struct SDL_SysWMmsg;

namespace platform_sdl::video {

// Exclusive full-screen mode: a borderless full-screen window showing the image scaled to fit
// with its aspect kept, or, under the windowed setting, a window of exactly that size. False
// when the window is gone.
bool SetDisplayMode(HWND hwnd, int width, int height);
void RestoreDisplayMode(HWND hwnd);
// Shows `image` (the mode's size) at once; `changed`, where given, are the areas that differ
// from the image last shown (the caller vouches for it). False when nothing was shown.
bool Present(HWND hwnd, SDL_Surface* image,
             const std::vector<platform_common::Box>* changed = nullptr);
bool IsMinimized(HWND hwnd);
// Called when a window is minimised or restored, after its WM_ACTIVATE is queued.
void SetMinimizeHandler(void (*handler)(HWND hwnd, bool minimized));

// ---- what the event path asks of the window library ----
struct WindowInfo {
    UINT classStyle = 0;
    bool visible = false, minimized = false, destroying = false;
};
struct WindowSide {
    bool (*describe)(HWND hwnd, WindowInfo* info);  // false while no such window
    HWND (*current)();                              // where input without a window goes
    HWND (*active)();
    void (*activate)(HWND hwnd);  // records activation (null: none)
    void (*setMinimized)(HWND hwnd, bool minimized);
    void (*post)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // queues an input message
    bool (*queued)(HWND hwnd, UINT message);
    void (*keyText)(const std::string& text1251);  // text SDL gave for the latest key
    POINT (*lastMouse)();                          // in client coordinates
    void (*setLastMouse)(POINT point);
    void (*clientToScreen)(HWND hwnd, POINT* point);
    HWND (*capture)();                  // the window holding the mouse capture, or null
    void (*notePointer)(POINT screen);  // where the pointer is when no message tells it
};
// Until one is registered the glue sees no windows.
void SetWindowSide(const WindowSide* side);

// ---- start-up and windows (video_sdl.cpp) ----
// Initialises SDL video once; false (with a line on standard error unless `quiet`) without a display.
bool EnsureVideo(bool quiet = false);
bool DisplayMissing();  // EnsureVideo(false) found no display, and none since
void EnsureEvents();    // SDL's event queue alone, for test hooks used before any window
// A window's icon: 0xAARRGGBB pixels, rows top to bottom.
struct IconImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};
// The SDL window behind `hwnd` (borderless for WS_POPUP; x INT32_MIN lets SDL place it).
bool CreateSdlWindow(HWND hwnd, DWORD style, const char* titleUtf8, int x, int y, int width,
                     int height, const IconImage* icon);
void DestroySdlWindow(HWND hwnd);
void ShowSdlWindow(HWND hwnd, bool visible, bool minimized);
// Tells the minimise handler set with platform_sdl::video::SetMinimizeHandler.
void NotifyMinimized(HWND hwnd, bool minimized);
void ToggleFullscreen(
    HWND hwnd);  // a display-mode window between full screen and a window (Alt+Enter)
// A point in window pixels in the mode's coordinates (through the letterbox; clamped to the mode
// in full screen, beyond its edges in a window); unchanged without a mode.
POINT MapToMode(HWND hwnd, int x, int y);

// ---- the event path (events_sdl.cpp) ----
void PumpEvents();                    // every pending SDL event becomes messages
void WaitForEvent(int milliseconds);  // up to then for the next event, leaving it queued
void PaceFrame();                     // waits for the frame's deadline under the max_fps setting
void PumpDevices();                   // SDL reads its devices: keyboard and mouse state are current
bool IsMouseButtonDown(int button);   // 1 left, 2 middle, 3 right

// ---- keys (keys_sdl.cpp): virtual keys over SDL's scancodes ----
int VkFromScancode(
    int scancode);             // generic VK_SHIFT, VK_CONTROL, VK_MENU for either side; 0 when none
int ScancodeFromVk(int vkey);  // the left one for generic modifiers; 0 when none
unsigned ScanCodeOf(int scancode, bool* extended);  // PC (set 1) scan code
// The code of a keypad key while NumLock is off (VK_END for the 1 ...); `vkey` for any other.
int KeypadNavigationVk(int scancode, int vkey);
// Down in SDL's keyboard state or as sent (SendKey); either side for generic modifiers.
bool IsVkDown(int vkey);
// Whether the key went down since the last call for it (GetAsyncKeyState's low bit); presses are
// seen as SDL takes them in, between any two polls. WatchKeyPresses starts that with the video.
bool TakeVkPressed(int vkey);
void WatchKeyPresses();
bool IsPushedKeyDown(int scancode);

// ---- geometry, the pointer and input a program sends (cursor_sdl.cpp), in screen coordinates ----
void SetCursorVisible(bool visible);
void CaptureMouse(bool on);  // SDL reports the mouse outside the window too while on
void ScreenSize(int* width, int* height);
int DisplayCount();
bool WindowFrame(HWND hwnd, RECT* client, RECT* frame);  // false without an SDL window
void MoveSdlWindow(HWND hwnd, const POINT* position, const SIZE* size);  // either may be null
void SetSdlWindowTitle(HWND hwnd, const char* titleUtf8);
void WarpPointer(POINT screen);
// The pointer's true place on the screen, wherever it is; false where the video driver has no
// pointer of its own (the headless drivers, the browser).
bool GlobalPointer(POINT* screen);
void ConfinePointer(const RECT* screen);  // null frees it
// A key as an SDL event for the event path; `extended` picks the right Ctrl and Alt, keypad Enter.
void SendVk(int vkey, bool extended, bool down);
void SendKey(int scancode, bool down);
void SendMouseButton(int button, bool down, POINT screen);
void SendWheel(int delta, bool horizontal);  // WHEEL_DELTA a notch
void Beep();
// Back to a fresh process's state, after the windows are gone.
void ResetScreen();
void ResetEvents();

// ---- presentation (present_sdl.cpp) ----
void ForgetPresent(SDL_Window* window);       // the next present starts afresh, bars painted again
void ShowLastFrame(SDL_Window* window);       // after an expose
void RepaintNextPresent(SDL_Window* window);  // after a resize: the window surface is new
void ResetPresent();                          // forgets every window and the present count
// For tests: whether the window presents through the GPU path, and the picture it shows as 0x00RRGGBB.
bool GpuPresenting(HWND hwnd);
bool GrabPresented(HWND hwnd, std::vector<uint32_t>* rgb, int* width, int* height);

// ---- X11 (x11.cpp; x11_absent.cpp where the build has no X11) ----
// Watches a window's X window for destruction from outside; notes DestroyNotify events;
// hands out, once each, the windows whose X window is gone.
void WatchX11Window(HWND hwnd, SDL_Window* window);
void NoteX11Event(const SDL_SysWMmsg* message);
HWND TakeGoneX11Window();
// 1 while a window manager runs on the window's X display, 0 while none does, -1 off X11.
int X11WindowManagerRunning(SDL_Window* window);
void RingX11Bell(SDL_Window* window);
// The pointer's place on the window's X screen, asked of the server; false off X11.
bool QueryX11Pointer(SDL_Window* window, int* x, int* y);

// ---- the browser (browser.cpp in the browser build; browser_absent.cpp elsewhere) ----
// The page runs the program's own loop, which never returns to it: the loop gives the page a
// turn of its event loop (input, drawing, sound) at each empty PeekMessageA and each present.
bool InBrowser();
void GiveBrowserControl();              // one turn, not held to the 4 ms floor of timers
void WaitForDisplayRefresh();           // until the page's next frame (requestAnimationFrame)
void SleepInBrowser(int milliseconds);  // the page keeps running meanwhile
void SetBrowserHints();                 // before SDL's video starts
// Tells the page a frame was presented: it counts frames and the program's work between them
// (the time between presents less the time the page had control).
void FramePresented();
// Full screen in the page is the canvas's: asked for by the program (Alt+Enter) or by the
// page (its button), granted by the browser after an input event, left by the page too.
void RequestPageFullscreen(bool on);
// True while the canvas is in full screen, with the pixels it covers there.
bool PageFullscreenSize(int* width, int* height);
// Sizes a display-mode window's canvas for the page's state: the screen in full screen, the
// mode's size otherwise (video_sdl.cpp; the event path calls it in the browser).
void FollowPageFullscreen();
// Whether the page has Web Audio.
bool BrowserHasAudio();
// Tells the page a message box drawn on its canvas opened or closed (page.js keeps a list).
void NoteMessageBox(const char* captionUtf8, const char* textUtf8, bool open);

}  // namespace platform_sdl::video

#endif
