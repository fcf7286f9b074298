// The SDL video glue as the platform's libraries see it: the window behind an HWND, display
// modes, presentation. Only the glue and the libraries built on it include SDL for video.
#ifndef PLATFORM_SRC_VIDEO_H
#define PLATFORM_SRC_VIDEO_H

#include <windows.h>

struct SDL_Surface;

namespace platform_video {

// Exclusive full-screen mode of width x height for the window: a borderless full-screen
// window showing the image scaled to fit with its aspect kept (letterboxed), or, when the
// windowed setting is on, a window of exactly that size. False when the window is gone.
bool SetDisplayMode(HWND hwnd, int width, int height);
// Back to the window as it was before SetDisplayMode.
void RestoreDisplayMode(HWND hwnd);

// Shows `image` (the mode's size; an 8-bit image through its SDL palette) in the window at once.
void Present(HWND hwnd, SDL_Surface* image);

// True while the window is minimised.
bool IsMinimized(HWND hwnd);

// Called when a window is minimised or restored, after its WM_ACTIVATE is queued.
void SetMinimizeHandler(void (*handler)(HWND hwnd, bool minimized));

}  // namespace platform_video

#endif
