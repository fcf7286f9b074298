// The keyboard on a real X display without a window manager (skipped without one, or where a
// manager runs): the window has the keys when it is shown, and again each time it is mapped
// once more, whether the program hid and showed it or another client unmapped and mapped it.
#include "user32/tests/window_fixture.h"

#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"
#include "sdl/tests/x11_window_test.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

class KeyboardOnX11 : public X11WindowTest {
protected:
    // Whether a WM_KEYDOWN of `vkey` arrives within two seconds of the key sent by xdotool to
    // whatever window has the keyboard focus.
    bool KeyArrives(const char* key, WPARAM vkey)
    {
        Drain();
        std::string press = std::string("xdotool key ") + key;
        if (std::system(press.c_str()) != 0) return false;
        for (int i = 0; i < 200; ++i) {
            for (const MSG& m : Drain())
                if (m.message == WM_KEYDOWN && m.wParam == vkey) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(KeyboardOnX11, AWindowMappedAgainGetsTheKeysBack)
{
    if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0)
        GTEST_SKIP() << "a window manager runs on this display";
    struct Case {
        const char* what;
        bool windowed;
    } cases[] = {{"full screen", false}, {"in a window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCase(c.windowed);
        // Away from where the window appears: the keys must not follow the pointer there.
        ASSERT_EQ(std::system("xdotool mousemove 1023 767"), 0);
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 640, 480);
        ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        Settle();
        EXPECT_TRUE(KeyArrives("a", 'A')) << "when first shown";

        ShowWindow(hwnd, SW_HIDE);
        Settle();
        ShowWindow(hwnd, SW_SHOW);
        Settle();
        EXPECT_TRUE(KeyArrives("b", 'B')) << "after the program hid and showed it";

        ShowWindow(hwnd, SW_MINIMIZE);
        Settle();
        ShowWindow(hwnd, SW_RESTORE);
        Settle();
        EXPECT_TRUE(KeyArrives("c", 'C')) << "after the program minimised and restored it";

        unsigned long id = XWindowOf(hwnd);
        ASSERT_NE(id, 0u);
        std::string unmap = "xdotool windowunmap --sync " + std::to_string(id);
        std::string map = "xdotool windowmap --sync " + std::to_string(id);
        ASSERT_EQ(std::system(unmap.c_str()), 0);
        Settle();
        ASSERT_EQ(std::system(map.c_str()), 0);
        Settle();
        EXPECT_TRUE(KeyArrives("d", 'D')) << "after another client unmapped and mapped it";
    }
}

// The keypad gives its navigation codes while NumLock is off (the X server's state here), as
// Windows does; a key sent by its digit's code stays that code (Input conformance).
TEST_F(KeyboardOnX11, TheKeypadWithoutNumLockGivesItsNavigationCodes)
{
    StartCase(true);
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 640, 480);
    ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
    Settle();
    EXPECT_TRUE(KeyArrives("KP_End", VK_END));
    EXPECT_TRUE(KeyArrives("KP_Home", VK_HOME));
    EXPECT_TRUE(KeyArrives("KP_Delete", VK_DELETE));
    EXPECT_TRUE(KeyArrives("KP_Insert", VK_INSERT));
}

}  // namespace
