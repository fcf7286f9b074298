// X11 for the SDL glue: a window whose X window someone else destroys (xdotool windowclose, a
// dying window manager) becomes a close request, and the errors of requests naming dead
// windows are ignored instead of ending the process in Xlib's default handler; whether a
// window manager runs; without one, a window mapped again takes the keyboard focus itself; the
// bell; where the pointer is on the screen; pictures sent through shared memory without waiting
// for the server. Builds without X11 (the browser) have x11_absent.cpp instead.
#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"
#include "common/state.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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
struct SharedConnection {
    Display* display;
    bool failed;  // a request on it was refused
};
struct X11 {
    XWindow windows[kMaxWindows] = {};
    size_t count = 0;
    SharedConnection shared[kMaxWindows] = {};  // the shared-memory images' own connections
    ErrorHandler previous = nullptr;
    bool installed = false;
};

X11& State() { return platform_common::KeptState<X11>(); }

// Requests naming windows that no longer exist (ours, or ones SDL asks about while handling
// the destruction) are harmless; other errors go to the handler installed before.
int OnXError(Display* display, XErrorEvent* error)
{
    // A shared-memory image's connection: the attach refused (a server on another machine) or
    // a put to a window that is gone. The image stops being used; the window's own errors
    // follow below on SDL's connection.
    for (SharedConnection& c : State().shared)
        if (c.display == display) {
            c.failed = true;
            return 0;
        }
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

// Installs OnXError once, for every connection of the process.
bool InstallErrorHandler()
{
    if (State().installed) return true;
    auto set = XlibFunction<SetErrorHandler>("XSetErrorHandler");
    if (!set) return false;
    State().previous = set(OnXError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    State().installed = true;
    return true;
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
    if (!InstallErrorHandler()) return;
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

// ---- shared-memory images ----
namespace {

using OpenDisplay = Display* (*)(const char*);
using CloseDisplay = int (*)(Display*);
using DisplayName = char* (*)(Display*);
using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
using CreateGC = GC (*)(Display*, Drawable, unsigned long, XGCValues*);
using FreeGC = int (*)(Display*, GC);
using Sync = int (*)(Display*, Bool);
using ShmQueryExtension = Bool (*)(Display*);
using ShmCreateImage = XImage* (*)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*,
                                   unsigned int, unsigned int);
using ShmAttach = Bool (*)(Display*, XShmSegmentInfo*);
using ShmDetach = Bool (*)(Display*, XShmSegmentInfo*);
using ShmPutImage = Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                             unsigned int, Bool);

// The shared-memory extension's library, reached as Xlib is.
void* Xext()
{
    static void* xext = SDL_LoadObject("libXext.so.6");
    return xext;
}

template <typename F>
F XextFunction(const char* name)
{
    return Xext() ? reinterpret_cast<F>(SDL_LoadFunction(Xext(), name)) : nullptr;
}

struct SharedFunctions {
    OpenDisplay open = XlibFunction<OpenDisplay>("XOpenDisplay");
    CloseDisplay close = XlibFunction<CloseDisplay>("XCloseDisplay");
    DisplayName name = XlibFunction<DisplayName>("XDisplayString");
    GetWindowAttributes attributes = XlibFunction<GetWindowAttributes>("XGetWindowAttributes");
    CreateGC createGc = XlibFunction<CreateGC>("XCreateGC");
    FreeGC freeGc = XlibFunction<FreeGC>("XFreeGC");
    Sync sync = XlibFunction<Sync>("XSync");
    Flush flush = XlibFunction<Flush>("XFlush");
    ShmQueryExtension query = XextFunction<ShmQueryExtension>("XShmQueryExtension");
    ShmCreateImage create = XextFunction<ShmCreateImage>("XShmCreateImage");
    ShmAttach attach = XextFunction<ShmAttach>("XShmAttach");
    ShmDetach detach = XextFunction<ShmDetach>("XShmDetach");
    ShmPutImage put = XextFunction<ShmPutImage>("XShmPutImage");
    bool Complete() const
    {
        return open && close && name && attributes && createGc && freeGc && sync && flush &&
               query && create && attach && detach && put;
    }
};

const SharedFunctions& Functions()
{
    static const SharedFunctions functions;
    return functions;
}

SharedConnection* ConnectionOf(Display* display)
{
    for (SharedConnection& c : State().shared)
        if (c.display == display) return &c;
    return nullptr;
}

}  // namespace

namespace platform_sdl::video {

// Each image has a connection of its own, so that the server's errors and replies for it are
// its own and SDL's event loop never sees them.
struct SharedImage {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    SDL_Surface* surface = nullptr;
    bool sent = false;  // something sent that the server may not have read yet
};

SharedImage* CreateSharedImage(SDL_Window* window, int width, int height)
{
    const SharedFunctions& x = Functions();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 || width <= 0 || height <= 0 || !x.Complete() ||
        !InstallErrorHandler())
        return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    SharedConnection* slot = ConnectionOf(nullptr);
    if (!slot) return nullptr;
    auto* shared = new SharedImage;
    shared->window = info.info.x11.window;
    shared->display = x.open(x.name(info.info.x11.display));
    slot->display = shared->display;
    slot->failed = false;
    XWindowAttributes attributes;
    bool ok = shared->display && x.query(shared->display) &&
              x.attributes(shared->display, shared->window, &attributes);
    if (ok)
        shared->image = x.create(shared->display, attributes.visual, attributes.depth, ZPixmap,
                                 nullptr, &shared->segment, width, height);
    ok = ok && shared->image && shared->image->bits_per_pixel == 32;
    if (ok) {
        shared->segment.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(shared->image->bytes_per_line) * height,
                   IPC_CREAT | 0600);
        ok = shared->segment.shmid >= 0;
    }
    if (ok) {
        void* memory = shmat(shared->segment.shmid, nullptr, 0);
        // Marked for removal now: it goes once both sides have detached, even after a crash.
        shmctl(shared->segment.shmid, IPC_RMID, nullptr);
        ok = memory != reinterpret_cast<void*>(-1);
        if (ok) shared->segment.shmaddr = shared->image->data = static_cast<char*>(memory);
    }
    if (ok) {
        shared->segment.readOnly = False;
        shared->attached = x.attach(shared->display, &shared->segment);
        shared->gc = x.createGc(shared->display, shared->window, 0, nullptr);
        x.sync(shared->display, False);  // a refused attach arrives as an error by now
        ok = shared->attached && !slot->failed;
    }
    if (ok) {
        const XImage* i = shared->image;
        const Uint32 format = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(i->red_mask),
                                                         static_cast<Uint32>(i->green_mask),
                                                         static_cast<Uint32>(i->blue_mask), 0);
        if (format != SDL_PIXELFORMAT_UNKNOWN)
            shared->surface = SDL_CreateRGBSurfaceWithFormatFrom(i->data, width, height, 32,
                                                                 i->bytes_per_line, format);
        ok = shared->surface != nullptr;
    }
    if (!ok) {
        DestroySharedImage(shared);
        return nullptr;
    }
    return shared;
}

void DestroySharedImage(SharedImage* shared)
{
    if (!shared) return;
    const SharedFunctions& x = Functions();
    SDL_FreeSurface(shared->surface);
    if (shared->display) {
        if (shared->attached) x.detach(shared->display, &shared->segment);
        if (shared->gc) x.freeGc(shared->display, shared->gc);
        x.sync(shared->display, False);
    }
    if (shared->segment.shmaddr) shmdt(shared->segment.shmaddr);
    if (shared->image) {
        shared->image->data = nullptr;  // the segment's, not Xlib's to free
        XDestroyImage(shared->image);
    }
    if (shared->display) {
        x.close(shared->display);
        if (SharedConnection* c = ConnectionOf(shared->display)) *c = SharedConnection{};
    }
    delete shared;
}

SDL_Surface* SharedSurface(SharedImage* shared) { return shared ? shared->surface : nullptr; }

void WaitShared(SharedImage* shared)
{
    if (!shared || !shared->sent) return;
    Functions().sync(shared->display, False);
    shared->sent = false;
}

void SendShared(SharedImage* shared, const SDL_Rect* rects, int count)
{
    if (!shared || count <= 0) return;
    const SharedFunctions& x = Functions();
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (r.w > 0 && r.h > 0)
            x.put(shared->display, shared->window, shared->gc, shared->image, r.x, r.y, r.x, r.y,
                  static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
    }
    x.flush(shared->display);
    shared->sent = true;
}

}  // namespace platform_sdl::video
