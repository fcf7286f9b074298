// An X connection of a test's own, open while it lives. A server started without -noreset
// resets when its last client leaves and puts the pointer back at the screen's centre; the
// platform's reset closes SDL's connection, so a position xdotool set would be gone as xdotool
// left, before the test's window was made. Xlib is reached through SDL, as the platform
// reaches it.
#ifndef PLATFORM_SDL_TESTS_HELD_X_CONNECTION_H
#define PLATFORM_SDL_TESTS_HELD_X_CONNECTION_H

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

class HeldXConnection {
public:
    HeldXConnection()
    {
        xlib_ = SDL_LoadObject("libX11.so.6");
        if (!xlib_) return;
        auto open =
            reinterpret_cast<Display* (*)(const char*)>(SDL_LoadFunction(xlib_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(Display*)>(SDL_LoadFunction(xlib_, "XCloseDisplay"));
        if (open && close_) display_ = open(nullptr);
    }
    ~HeldXConnection()
    {
        if (display_) close_(display_);
        if (xlib_) SDL_UnloadObject(xlib_);
    }
    HeldXConnection(const HeldXConnection&) = delete;
    HeldXConnection& operator=(const HeldXConnection&) = delete;
    bool Open() const { return display_ != nullptr; }

private:
    void* xlib_ = nullptr;
    int (*close_)(Display*) = nullptr;
    Display* display_ = nullptr;
};

#endif
