// The pointer on a real X display (skipped without one): a window that appears or moves under
// a pointer that does not move gets its position at once, as a WM_MOUSEMOVE, and a click
// without motion lands there, in the display mode's coordinates.
#include "user32/tests/window_fixture.h"

#include "sdl/tests/x11_window_test.h"
#include "sdl/video_glue.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

class PointerOnX11 : public X11WindowTest {
protected:
    // The pointer messages that arrive within a second.
    std::vector<MSG> PointerMessages(size_t atLeast)
    {
        std::vector<MSG> found;
        for (int i = 0; i < 100 && found.size() < atLeast; ++i) {
            for (const MSG& m : Drain())
                if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN ||
                    m.message == WM_LBUTTONUP)
                    found.push_back(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return found;
    }
};

TEST_F(PointerOnX11, TheFirstPositionIsRightBeforeThePointerMoves)
{
    struct Case {
        const char* what;
        bool windowed;
        int screenX, screenY;  // where the pointer stays, on the 1024x768 screen
        int modeX, modeY;      // where the program must see it
    } cases[] = {
        // An 800x600 window centred on the screen, at 112,84.
        {"in a window", true, 400, 300, 288, 216},
        {"in a window, at its corner", true, 911, 683, 799, 599},
        // Full screen: the window covers the screen, the image scaled to it.
        {"full screen", false, 512, 384, 400, 300},
    };
    int width = 0, height = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCase(c.windowed);
        std::string move =
            "xdotool mousemove " + std::to_string(c.screenX) + " " + std::to_string(c.screenY);
        ASSERT_EQ(std::system(move.c_str()), 0);
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 640, 480);
        ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        platform_testing::WindowSize(&width, &height);
        if (!c.windowed && (width != 1024 || height != 768))
            GTEST_SKIP() << "the screen is not 1024x768";

        std::vector<MSG> moves = PointerMessages(1);
        ASSERT_FALSE(moves.empty()) << "no WM_MOUSEMOVE for the pointer under the window";
        EXPECT_EQ(moves.back().message, static_cast<UINT>(WM_MOUSEMOVE));
        EXPECT_EQ(LOWORD(moves.back().lParam), c.modeX);
        EXPECT_EQ(HIWORD(moves.back().lParam), c.modeY);

        ASSERT_EQ(std::system("xdotool click 1"), 0);
        std::vector<MSG> clicks = PointerMessages(2);
        ASSERT_GE(clicks.size(), 2u);
        for (const MSG& m : clicks) {
            EXPECT_EQ(LOWORD(m.lParam), c.modeX) << MessageName(m.message);
            EXPECT_EQ(HIWORD(m.lParam), c.modeY) << MessageName(m.message);
        }
    }
}

}  // namespace
