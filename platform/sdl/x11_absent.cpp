// The X11 part of the glue for builds without X11 (the browser): no X windows to watch, no
// window manager to ask about, no bell, no pointer to ask the server for, no shared-memory
// images.
#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"

namespace platform_sdl::video {

void WatchX11Window(HWND, SDL_Window*) {}
void NoteX11Event(const SDL_SysWMmsg*) {}
HWND TakeGoneX11Window() { return nullptr; }
int X11WindowManagerRunning(SDL_Window*) { return -1; }
void RingX11Bell(SDL_Window*) {}
bool QueryX11Pointer(SDL_Window*, int*, int*) { return false; }
SharedImage* CreateSharedImage(SDL_Window*, int, int) { return nullptr; }
void DestroySharedImage(SharedImage*) {}
SDL_Surface* SharedSurface(SharedImage*) { return nullptr; }
void WaitShared(SharedImage*) {}
void SendShared(SharedImage*, const SDL_Rect*, int) {}

}  // namespace platform_sdl::video
