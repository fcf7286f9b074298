// State shared by user32's files: windows, the message queue, the session's end. Private to user32.
#ifndef PLATFORM_USER32_USER32_INTERNAL_H
#define PLATFORM_USER32_USER32_INTERNAL_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdl/video_glue.h"

namespace platform_user32 {

constexpr DWORD kWsMinimize = 0x20000000u;  // WS_MINIMIZE

// What a window's device contexts draw on: its client area's pixels (32-bit XRGB), made at the
// first GetDC or BeginPaint and shown through the present when a context that drew is given
// back.
struct WindowPixels {
    std::vector<uint32_t> pixels;
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    WindowPixels() = default;
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;
    ~WindowPixels();
};

struct Window {
    HWND handle = nullptr;
    ATOM classAtom = 0;
    UINT classStyle = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // a child window's (WS_CHILD): it has no SDL window of its own
    HWND owner = nullptr;   // a top-level window's owner: it stays above it, goes with it
    RECT placed{};          // a child's frame in its parent's client coordinates
    bool visible = false;
    bool minimized = false;
    bool destroying = false;
    std::string text;  // the window's text (its title), Windows-1251
    HCURSOR classCursor = nullptr;
    bool needsPaint = false;  // the update region is not empty; `update` bounds it (client)
    bool needsErase = false;  // BeginPaint asks for the background first (WM_ERASEBKGND)
    RECT update{};
    HBRUSH classBackground = nullptr;
    std::unique_ptr<WindowPixels> pixels;
};

// ---- windows (user32_window.cpp) ----
// The window behind a handle while it exists (also during its destruction), else null.
Window* FindWindow(HWND hwnd);
HWND ActiveWindow();
// Every top-level window not being destroyed, oldest first.
std::vector<HWND> TopLevelWindows();
// The window input without a window of its own goes to: the active one, else the newest.
HWND CurrentWindow();
// Records activation changes that arrive from SDL (focus, minimise, restore); the focus
// follows the activation.
void SetActiveWindow(HWND hwnd);
HWND FocusWindow();
// The window mouse input goes to whatever lies under the pointer, or null.
HWND CaptureWindow();
void SetMinimizedState(HWND hwnd, bool minimized);
// Moves a top-level window in the Z order: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST
// or below the window given; topmost windows stay above the others, owned windows above their
// owner.
void PlaceInZOrder(HWND hwnd, HWND insertAfter);

// ---- message queue (user32_message.cpp) ----
// Queues a message from the event path; consecutive mouse moves merge into one, as Windows does.
void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Text SDL delivered for the latest key press (Windows-1251); TranslateMessage turns it into
// WM_CHAR. Text with no key press waiting for it is queued as WM_CHAR at once.
void AttachKeyText(const std::string& text);
bool IsQueued(HWND hwnd, UINT message);
void KillWindowTimers(HWND hwnd);
bool QuitPending();
POINT LastMousePosition();
void SetLastMousePosition(POINT point);
// The state of the keys (and mouse buttons) as the messages retrieved so far tell it, for
// GetKeyState: 0x80 down, 0x01 toggled.
BYTE KeyStateOf(int vkey);

// ---- device contexts of windows and of the screen (user32_dc.cpp) ----
// Forgets the contexts still out on a window that goes.
void ForgetWindowContexts(HWND hwnd);

// ---- painting (user32_paint.cpp) ----
// Marks the whole client area of a window that is shown as needing paint.
void InvalidateWhole(HWND hwnd);
// The oldest window matching the filter whose update region is not empty, or null.
HWND WindowToPaint(HWND filter);

// ---- the end of the session (user32_session.cpp) ----
// SIGTERM and SIGHUP, each where it is at its default disposition (not ignored, as nohup
// leaves SIGHUP, nor handled by the game), become a request to close; the default comes back
// after the first, so a second one ends the program at once. Not while replaying, whose
// input is the recording's.
void WatchEndSignals();
// True once after such a signal came, then false until the next: the event path then posts
// WM_CLOSE to every top-level window. EndRequested tells without taking it.
bool TakeEndRequest();
bool EndRequested();

// ---- the pointer (user32_input.cpp) ----
// The pointer's position in screen coordinates as an input event put it (kept inside the
// ClipCursor rectangle).
void NotePointer(POINT screen);

}  // namespace platform_user32

// Icon resources (user32_resource.cpp): the picture of a program icon handle, or null.
const platform_sdl::video::IconImage* PlatformIconImage(HICON icon);
// Called by each program's embedded icon at static-init time.
void PlatformRegisterIcon(int id, const unsigned char* data, size_t size);

#endif
