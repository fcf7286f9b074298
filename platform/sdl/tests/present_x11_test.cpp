// Presentation on a real X display (skipped without one): what the program presents is what
// the X server then holds in the window, full screen and in a window, and a window whose
// contents the server lost (unmapped by another client and mapped again) is shown again
// without the program presenting anew.
#include "user32/tests/window_fixture.h"

#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"
#include "sdl/tests/x11_window_test.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

class PresentOnX11 : public X11WindowTest {
protected:
    void TearDown() override
    {
        SDL_FreeSurface(image_);
        X11WindowTest::TearDown();
    }
    // An 800x600 frame of four coloured quadrants and a diagonal of single pixels.
    SDL_Surface* Frame()
    {
        if (!image_) {
            image_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 0, SDL_PIXELFORMAT_RGB565);
            const Uint32 colours[4] = {
                SDL_MapRGB(image_->format, 255, 0, 0), SDL_MapRGB(image_->format, 0, 255, 0),
                SDL_MapRGB(image_->format, 0, 0, 255), SDL_MapRGB(image_->format, 255, 255, 255)};
            for (int q = 0; q < 4; ++q) {
                SDL_Rect r{q % 2 * 400, q / 2 * 300, 400, 300};
                SDL_FillRect(image_, &r, colours[q]);
            }
            for (int i = 0; i < 600; i += 7) {
                SDL_Rect dot{i, i, 1, 1};
                SDL_FillRect(image_, &dot, SDL_MapRGB(image_->format, 0, 0, 0));
            }
        }
        return image_;
    }
    // The window's pixels as the X server holds them, as 0x00RRGGBB, through a connection of
    // the test's own (Xlib reached through SDL, as the platform reaches it).
    static bool ServerPixels(unsigned long window, std::vector<uint32_t>* rgb, int* width,
                             int* height)
    {
        static void* xlib = SDL_LoadObject("libX11.so.6");
        if (!xlib) return false;
        auto open =
            reinterpret_cast<Display* (*)(const char*)>(SDL_LoadFunction(xlib, "XOpenDisplay"));
        auto close = reinterpret_cast<int (*)(Display*)>(SDL_LoadFunction(xlib, "XCloseDisplay"));
        auto attributes = reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(
            SDL_LoadFunction(xlib, "XGetWindowAttributes"));
        auto get =
            reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned,
                                         unsigned long, int)>(SDL_LoadFunction(xlib, "XGetImage"));
        if (!open || !close || !attributes || !get) return false;
        Display* display = open(nullptr);
        if (!display) return false;
        XWindowAttributes a;
        XImage* image = nullptr;
        if (attributes(display, window, &a))
            image = get(display, window, 0, 0, a.width, a.height, ~0ul, ZPixmap);
        bool ok = image && image->bits_per_pixel == 32;
        if (ok) {
            *width = a.width;
            *height = a.height;
            rgb->resize(static_cast<size_t>(a.width) * a.height);
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    (*rgb)[static_cast<size_t>(y) * a.width + x] =
                        static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
        if (image) XDestroyImage(image);
        close(display);
        return ok;
    }
    // Whether the server comes to hold what the platform says it presented, within two seconds
    // (the picture is sent without waiting for the server to take it).
    static bool ServerShowsThePresentedPicture(HWND hwnd, std::string* why)
    {
        std::vector<uint32_t> shown, server;
        int width = 0, height = 0, serverWidth = 0, serverHeight = 0;
        if (!platform_sdl::video::GrabPresented(hwnd, &shown, &width, &height)) {
            *why = "nothing presented";
            return false;
        }
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (ServerPixels(XWindowOf(hwnd), &server, &serverWidth, &serverHeight) &&
                serverWidth == width && serverHeight == height && server == shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        size_t differ = 0;
        for (size_t i = 0; i < server.size() && i < shown.size(); ++i)
            differ += server[i] != shown[i];
        *why = std::to_string(serverWidth) + "x" + std::to_string(serverHeight) +
               " on the server, " + std::to_string(width) + "x" + std::to_string(height) +
               " presented, " + std::to_string(differ) + " pixels differ";
        return false;
    }

private:
    SDL_Surface* image_ = nullptr;
};

TEST_F(PresentOnX11, TheServerHoldsWhatWasPresentedAndGetsItBackAfterAnExpose)
{
    if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0)
        GTEST_SKIP() << "a window manager runs on this display";
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "in a window" : "full screen");
        StartCase(windowed);
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 640, 480);
        ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        Settle();
        ASSERT_TRUE(platform_sdl::video::Present(hwnd, Frame(), nullptr));
        std::string why;
        EXPECT_TRUE(ServerShowsThePresentedPicture(hwnd, &why)) << why;
        // A second frame changed in one place, presented as a partial update.
        SDL_Rect patch{390, 290, 20, 20};
        SDL_FillRect(Frame(), &patch, SDL_MapRGB(Frame()->format, 255, 0, 255));
        ASSERT_TRUE(platform_sdl::video::Present(hwnd, Frame(), nullptr));
        EXPECT_TRUE(ServerShowsThePresentedPicture(hwnd, &why)) << "after a change: " << why;

        // Another client unmaps and maps the window: the server dropped its contents, and the
        // expose that follows shows the last frame again.
        const std::string id = std::to_string(XWindowOf(hwnd));
        ASSERT_EQ(std::system(("xdotool windowunmap --sync " + id).c_str()), 0);
        Settle();
        ASSERT_EQ(std::system(("xdotool windowmap --sync " + id).c_str()), 0);
        Settle();
        EXPECT_TRUE(ServerShowsThePresentedPicture(hwnd, &why)) << "after an expose: " << why;
    }
}

}  // namespace
