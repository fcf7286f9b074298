// Tests on a real X display with xdotool (skipped without either), and the X connection they
// hold while they run.
//
// An X connection of a test's own, open while it lives. A server started without -noreset
// resets when its last client leaves and puts the pointer back at the screen's centre; the
// platform's reset closes SDL's connection, so a position xdotool set would be gone as xdotool
// left, before the test's window was made. Xlib is reached through SDL, as the platform
// reaches it.
#ifndef PLATFORM_SDL_TESTS_X11_WINDOW_TEST_H
#define PLATFORM_SDL_TESTS_X11_WINDOW_TEST_H

#include "user32/tests/window_fixture.h"

#include "sdl/sdl_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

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

// A window test on the X display through SDL's X11 driver; GAMELAYER_WINDOWED is cleared after.
class X11WindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs an X display and xdotool";
        connection_ = std::make_unique<HeldXConnection>();
        ASSERT_TRUE(connection_->Open()) << "no connection to " << display;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        WindowTest::SetUp();
    }
    // A fresh platform for one case, full screen or in a window.
    static void StartCase(bool windowed)
    {
        platform_testing::Reset();
        if (windowed)
            setenv("GAMELAYER_WINDOWED", "1", 1);
        else
            unsetenv("GAMELAYER_WINDOWED");
    }
    // Lets the X server and SDL see what was asked of them.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The X window behind a window, or 0.
    static unsigned long XWindowOf(HWND hwnd)
    {
        platform_sdl::video::SdlWindow* window = platform_sdl::video::FindSdlWindow(hwnd);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        return window && SDL_GetWindowWMInfo(window->sdl, &info) ? info.info.x11.window : 0;
    }
    void TearDown() override
    {
        unsetenv("GAMELAYER_WINDOWED");
        WindowTest::TearDown();
        connection_.reset();
    }

private:
    std::unique_ptr<HeldXConnection> connection_;
};

#endif
