// The SDL side of each window, kept by the glue and keyed by the window's handle: the SDL
// window, its display mode and where it was before the mode. Private to the glue's files.
#ifndef PLATFORM_SDL_SDL_INTERNAL_H
#define PLATFORM_SDL_SDL_INTERNAL_H

#include <windows.h>

#include <cstdint>

#include "sdl/video_glue.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace platform_sdl::video {

struct SdlWindow {
    HWND hwnd = nullptr;
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;                    // SDL's window id
    bool gone = false;                  // its X window was destroyed from outside
    int modeWidth = 0, modeHeight = 0;  // display mode; 0 while none is set
    bool modeFullscreen = false;
    int savedX = 0, savedY = 0, savedWidth = 0, savedHeight = 0;
    bool savedBorderless = false;
};

// The SDL side of a window, or null while it has none.
SdlWindow* FindSdlWindow(HWND hwnd);
SdlWindow* FindSdlWindowById(uint32_t id);
// The SDL side of the window input without a window of its own goes to, or null.
SdlWindow* CurrentSdlWindow();
// Tells the event path where the pointer is over a window that just appeared or moved: SDL
// learns a position only from motion, and the pointer may not move for a while.
void SyncPointer(SdlWindow& window);
// The window library's side, or one with no windows until it registers.
const WindowSide& Side();
// The window behind `hwnd` as the window library describes it; false while it has none.
bool Describe(HWND hwnd, WindowInfo* info);
// Notes a key sent as an SDL event (SendKey), down from the moment it was sent.
void SetPushedKey(int scancode, bool down);
// True for SDL's headless video drivers (dummy, offscreen).
bool IsHeadlessDriver(const char* name);
// How many times WaitForEvent was called since the last platform reset.
int IdleWaitCount();

// ---- X11 (x11.cpp; x11_absent.cpp where the build has no X11) ----
// A window's picture in memory shared with the X server, sent without waiting for the server to
// have read it: the server copies one frame while the program makes the next. Null where that
// is not at hand (another video driver, a server without the shared-memory extension or on
// another machine, a visual other than 32 bits a pixel).
struct SharedImage;
SharedImage* CreateSharedImage(SDL_Window* window, int width, int height);
void DestroySharedImage(SharedImage* image);
// Its pixels, as a surface of the visual's format (owned by the image). Call WaitShared first
// before writing them.
SDL_Surface* SharedSurface(SharedImage* image);
// Returns once the server has read everything sent.
void WaitShared(SharedImage* image);
// Sends these areas to the window; returns at once.
void SendShared(SharedImage* image, const SDL_Rect* rects, int count);

}  // namespace platform_sdl::video

#endif
