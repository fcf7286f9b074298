// X11 for the SDL glue: a window whose X window someone else destroys (xdotool windowclose, a
// dying window manager) becomes a close request, and the errors of requests naming dead
// windows are ignored instead of ending the process in Xlib's default handler; whether a
// window manager runs; without one, a window mapped again takes the keyboard focus itself; the
// bell; where the pointer is on the screen. Builds without X11 (the browser) have x11_absent.cpp instead.
#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"
#include "common/state.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <vector>

namespace {

struct XWindow {
    HWND hwnd;
    Window id;
    bool gone;
    bool reported;
};

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using InternAtom = Atom (*)(Display*, const char*, Bool);
using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                  unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);
using DefaultRoot = Window (*)(Display*);
using SetInputFocus = int (*)(Display*, Window, int, Time);
using Flush = int (*)(Display*);
using Bell = int (*)(Display*, int);
using QueryPointer = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                              unsigned*);

// Fixed storage: the error handler runs inside Xlib and may touch nothing else.
constexpr size_t kMaxWindows = 64;
struct X11 {
    XWindow windows[kMaxWindows] = {};
    size_t count = 0;
    ErrorHandler previous = nullptr;
    bool installed = false;
};

X11& State() { return platform_common::KeptState<X11>(); }

// Requests naming windows that no longer exist (ours, or ones SDL asks about while handling
// the destruction) are harmless; other errors go to the handler installed before.
int OnXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        for (size_t i = 0; i < State().count; ++i)
            if (State().windows[i].id == error->resourceid) State().windows[i].gone = true;
        return 0;
    }
    // A focus request for a window unmapped again before it arrived (X_SetInputFocus is 42).
    if (error->error_code == BadMatch && error->request_code == 42) return 0;
    return State().previous ? State().previous(display, error) : 0;
}

// Xlib, already loaded by SDL, reached the way SDL reaches it: the platform does not link it.
void* Xlib()
{
    static void* xlib = SDL_LoadObject("libX11.so.6");
    return xlib;
}

template <typename F>
F XlibFunction(const char* name)
{
    return Xlib() ? reinterpret_cast<F>(SDL_LoadFunction(Xlib(), name)) : nullptr;
}

// The window a _NET_SUPPORTING_WM_CHECK property of `window` names, or 0.
Window SupportingWmCheck(Display* display, Window window, Atom check)
{
    static auto get = XlibFunction<GetWindowProperty>("XGetWindowProperty");
    static auto release = XlibFunction<Free>("XFree");
    if (!get || !release) return 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // XA_WINDOW is 33 in the X protocol.
    if (get(display, window, check, 0, 1, False, 33, &type, &format, &count, &after, &data) !=
        Success)
        return 0;
    Window named = 0;
    if (data && type == 33 && format == 32 && count == 1)
        named = *reinterpret_cast<unsigned long*>(data);
    if (data) release(data);
    return named;
}

// 1 when a window manager runs on the display, 0 when none does, -1 when Xlib is out of reach.
int ManagerRunning(Display* display)
{
    static auto intern = XlibFunction<InternAtom>("XInternAtom");
    static auto root = XlibFunction<DefaultRoot>("XDefaultRootWindow");
    if (!intern || !root) return -1;
    Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", False);
    // A running manager's check window names itself; a dead one's property names a window
    // that is gone (the BadWindow is ignored by OnXError).
    Window wm = SupportingWmCheck(display, root(display), check);
    return wm && SupportingWmCheck(display, wm, check) == wm ? 1 : 0;
}

// Without a window manager nobody gives a window the keyboard when it is mapped again (after
// another client unmapped it, say): the focus went back to the root when it was unmapped.
void TakeFocusIfUnmanaged(Display* display, Window window)
{
    static auto focus = XlibFunction<SetInputFocus>("XSetInputFocus");
    static auto flush = XlibFunction<Flush>("XFlush");
    if (!focus || !flush || ManagerRunning(display) != 0) return;
    focus(display, window, RevertToParent, CurrentTime);
    flush(display);
}

}  // namespace

namespace platform_sdl::video {

int X11WindowManagerRunning(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ManagerRunning(info.info.x11.display);
}

void WatchX11Window(HWND hwnd, SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    if (!State().installed) {
        auto set = XlibFunction<SetErrorHandler>("XSetErrorHandler");
        if (!set) return;
        State().previous = set(OnXError);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        State().installed = true;
    }
    // Entries of destroyed windows (which make no more X requests) are reused; so are X ids.
    XWindow entry{hwnd, info.info.x11.window, false, false};
    for (size_t i = 0; i < State().count; ++i) {
        if (!FindSdlWindow(State().windows[i].hwnd) || State().windows[i].id == entry.id) {
            State().windows[i] = entry;
            return;
        }
    }
    if (State().count < kMaxWindows) State().windows[State().count++] = entry;
}

void NoteX11Event(const SDL_SysWMmsg* message)
{
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type == MapNotify) {
        for (size_t i = 0; i < State().count; ++i)
            if (State().windows[i].id == event.xmap.window && !State().windows[i].gone &&
                FindSdlWindow(State().windows[i].hwnd))
                TakeFocusIfUnmanaged(event.xmap.display, event.xmap.window);
        return;
    }
    if (event.type != DestroyNotify) return;
    for (size_t i = 0; i < State().count; ++i)
        if (State().windows[i].id == event.xdestroywindow.window) State().windows[i].gone = true;
}

void RingX11Bell(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    static auto bell = XlibFunction<Bell>("XBell");
    static auto flush = XlibFunction<Flush>("XFlush");
    if (!bell || !flush) return;
    bell(info.info.x11.display, 0);
    flush(info.info.x11.display);
}

// Asks the server each time: SDL's global mouse state is only brought up to date by its own
// events, and a pointer that moves over other windows sends this program none.
bool QueryX11Pointer(SDL_Window* window, int* x, int* y)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    static auto query = XlibFunction<QueryPointer>("XQueryPointer");
    static auto root = XlibFunction<DefaultRoot>("XDefaultRootWindow");
    if (!query || !root) return false;
    Window rootWindow = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    return query(info.info.x11.display, root(info.info.x11.display), &rootWindow, &child, x, y,
                 &windowX, &windowY, &mask);
}

HWND TakeGoneX11Window()
{
    for (size_t i = 0; i < State().count; ++i) {
        if (!State().windows[i].gone || State().windows[i].reported) continue;
        State().windows[i].reported = true;
        return State().windows[i].hwnd;
    }
    return nullptr;
}

}  // namespace platform_sdl::video
