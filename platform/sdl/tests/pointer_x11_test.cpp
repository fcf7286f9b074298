// The pointer on a real X display (skipped without one): a window that appears or moves under
// a pointer that does not move gets its position at once, as a WM_MOUSEMOVE, and a click
// without motion lands there, in the display mode's coordinates; a drag out of a window reaches
// it only while it holds the capture, and GetCursorPos and SetCursorPos are the pointer's true
// place on the screen, outside the window too.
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

bool Xdotool(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string Move(int x, int y)
{
    return "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
}

// xdotool's own report of the pointer's place.
POINT XdotoolPointer()
{
    POINT point{-1, -1};
    FILE* pipe = popen("xdotool getmouselocation", "r");
    if (!pipe) return point;
    int x = -1, y = -1;
    if (std::fscanf(pipe, "x:%d y:%d", &x, &y) == 2) point = POINT{x, y};
    pclose(pipe);
    return point;
}

// A 640x480 window at the screen's corner; the pointer pressed in it at 100,100 and dragged to
// 800,600, beyond its right and bottom edges, then released there.
TEST_F(PointerOnX11, ADragOutOfTheWindowIsHeardOnlyWithTheCapture)
{
    for (bool captured : {false, true}) {
        SCOPED_TRACE(captured ? "with the capture" : "without the capture");
        StartCase(true);
        ASSERT_TRUE(Xdotool(Move(100, 100)));
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 640, 480);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        ASSERT_EQ(origin.x, 0);
        ASSERT_EQ(origin.y, 0);
        PointerMessages(1);
        if (captured) SetCapture(hwnd);
        ASSERT_TRUE(Xdotool("xdotool mousedown 1"));
        ASSERT_TRUE(Xdotool(Move(800, 600)));
        ASSERT_TRUE(Xdotool("xdotool mouseup 1"));
        std::vector<MSG> got = PointerMessages(captured ? 3 : 100);
        POINT beyond{-1, -1};
        bool released = false;
        for (const MSG& m : got) {
            POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
            bool outside = p.x >= 640 || p.y >= 480;
            if (outside) beyond = p;
            if (m.message == WM_LBUTTONUP) released = true;
            if (!captured) {
                EXPECT_FALSE(outside) << MessageName(m.message) << " at " << p.x << "," << p.y;
            }
        }
        if (captured) {
            EXPECT_EQ(beyond.x, 800) << "the capture hears the pointer beyond the edge";
            EXPECT_EQ(beyond.y, 600);
            EXPECT_TRUE(released) << "and the button's release out there";
            EXPECT_EQ(got.back().message, static_cast<UINT>(WM_LBUTTONUP));
        } else {
            EXPECT_FALSE(released) << "released over the root window, not this one";
        }
        POINT point{};
        ASSERT_TRUE(GetCursorPos(&point));
        EXPECT_EQ(point.x, 800) << "the pointer's true place";
        EXPECT_EQ(point.y, 600);
        ReleaseCapture();
    }
}

// The pointer moved by another program outside every window of this one is where GetCursorPos
// says; SetCursorPos outside the window moves the real pointer there.
TEST_F(PointerOnX11, GetCursorPosAndSetCursorPosAreTheScreensOwnOutsideTheWindow)
{
    StartCase(true);
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 320, 240);
    const struct {
        int x, y;
    } cases[] = {{700, 500}, {1000, 20}, {10, 700}, {100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ASSERT_TRUE(Xdotool(Move(c.x, c.y)));
        Drain();
        POINT point{};
        ASSERT_TRUE(GetCursorPos(&point));
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
        ASSERT_TRUE(SetCursorPos(c.y, c.x / 2));
        Drain();
        POINT moved = XdotoolPointer();
        EXPECT_EQ(moved.x, c.y) << "SetCursorPos moved the real pointer";
        EXPECT_EQ(moved.y, c.x / 2);
        ASSERT_TRUE(GetCursorPos(&point));
        EXPECT_EQ(point.x, c.y);
        EXPECT_EQ(point.y, c.x / 2);
    }
    (void)hwnd;
}

}  // namespace
