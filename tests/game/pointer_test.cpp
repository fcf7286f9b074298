// Mouse and keyboard state as the main window's procedure records it, and the rectangle tests.
#include "app/pointer.h"
#include "app/shell.h"
#include "support/game_fixture.h"
#include "support/test_scene.h"

#include <functional>

namespace {

// Each test runs inside WinMain and sends its messages to WinMain's window, so they reach
// the game through the procedure WinMain's class names.
class PointerTest : public GameTest {
protected:
    static LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(hMainWnd, message, wParam, lParam);
    }
    static void MoveTo(int x, int y) { Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    static void InWinMain(std::function<void()> body)
    {
        EXPECT_EQ(test_scene::RunInWinMain(std::move(body)), 0);
    }
};

TEST_F(PointerTest, ButtonsStoreTheLastMovePositionNotTheirOwn)
{
    InWinMain([] {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 7));
        EXPECT_EQ(LeftDownPos.x, 0);
        EXPECT_EQ(LeftDownPos.y, 0) << "a click before any move stores (0, 0)";

        MoveTo(120, 45);
        struct Case {
            UINT message;
            POINT* stored;
            bool* held;
            bool heldAfter;
        } cases[] = {
            {WM_LBUTTONDOWN, &LeftDownPos, &bMouseLeft, true},
            {WM_LBUTTONUP, &LeftUpPos, &bMouseLeft, false},
            {WM_RBUTTONDOWN, &RightDownPos, &bMouseRight, true},
            {WM_RBUTTONUP, &RightUpPos, &bMouseRight, false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(Send(c.message, 0, MAKELPARAM(300, 301)), 0);
            EXPECT_EQ(c.stored->x, 120) << "message " << std::hex << c.message;
            EXPECT_EQ(c.stored->y, 45) << "message " << std::hex << c.message;
            EXPECT_EQ(*c.held, c.heldAfter) << "message " << std::hex << c.message;
        }
    });
}

TEST_F(PointerTest, MoveTakesBothWordsUnsigned)
{
    InWinMain([] {
        Send(WM_MOUSEMOVE, 0, static_cast<LPARAM>(0xFFFF0005u));
        EXPECT_EQ(MouseX, 5);
        EXPECT_EQ(MouseY, 65535) << "the high word 0xFFFF is 65535, not -1";
    });
}

TEST_F(PointerTest, DoubleClickSequenceLeavesHeldFlagOffDuringSecondPress)
{
    InWinMain([] {
        MoveTo(10, 20);
        for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}) Send(m);
        EXPECT_TRUE(bLeftDblClick);
        EXPECT_FALSE(bMouseLeft) << "the double-click press does not set the held flag";
        MoveTo(11, 21);
        Send(WM_LBUTTONUP);
        EXPECT_EQ(LeftDownPos.x, 10);
        EXPECT_EQ(LeftUpPos.x, 11);

        MoveTo(30, 40);
        Send(WM_RBUTTONDBLCLK);
        EXPECT_TRUE(bRightDblClick);
        EXPECT_FALSE(bMouseRight);
        EXPECT_EQ(RightDownPos.x, 30);
        EXPECT_EQ(RightDownPos.y, 40);

        bLeftDblClick = false;
        Send(WM_LBUTTONDBLCLK);
        Send(WM_LBUTTONDBLCLK);
        EXPECT_TRUE(bLeftDblClick)
            << "set again by a later double click, cleared only by game code";
    });
}

TEST_F(PointerTest, CharacterKeepsOnlyTheLatest)
{
    InWinMain([] {
        const struct {
            WPARAM ch;
            LPARAM data;
        } typed[] = {{'a', 0x001E0001}, {'b', 0x00300001}, {0xE6, 0x00270001}};
        for (const auto& t : typed) EXPECT_EQ(Send(WM_CHAR, t.ch, t.data), 0);
        EXPECT_EQ(LastChar, 0xE6u);
        EXPECT_EQ(LastCharKeyData, 0x00270001u);
        EXPECT_TRUE(bCharReady);
    });
}

TEST_F(PointerTest, RectangleTestsHaveInclusiveEdges)
{
    InWinMain([] {
        MoveTo(50, 60);
        const struct {
            int x, y, w, h;
            bool hit;
        } cases[] = {
            {50, 60, 0, 0, true},    // a zero-sized rectangle is its one point
            {40, 50, 10, 10, true},  // the far corner is inside
            {40, 50, 9, 10, false},
            {40, 50, 10, 9, false},
            {51, 60, 10, 10, false},
            {50, 61, 10, 10, false},
            {0, 0, 800, 600, true},
            // The far edge is x + w (y + h) in 32 bits: up to 0x7FFFFFFF it is far off and the
            // point is inside; one more wraps it below the point, and the point is outside.
            {40, 50, 0x7FFFFFFF - 40, 10, true},
            {40, 50, 10, 0x7FFFFFFF - 50, true},
            {40, 50, 0x7FFFFFFF - 39, 10, false},
            {40, 50, 10, 0x7FFFFFFF - 49, false},
            {40, 50, 0x7FFFFFF0, 10, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(MouseIn(c.x, c.y, c.w, c.h), c.hit)
                << "MouseIn(" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << ")";
            EXPECT_EQ(MouseIn(c.x, c.y, c.w, c.h), c.hit) << "MouseIn consumes nothing";
        }
    });
}

TEST_F(PointerTest, ClickTestsConsumeAHit)
{
    InWinMain([] {
        struct Case {
            const char* name;
            UINT message;
            bool (*test)(int, int, int, int);
            POINT* stored;
        } cases[] = {
            {"LeftDownIn", WM_LBUTTONDOWN, LeftDownIn, &LeftDownPos},
            {"LeftUpIn", WM_LBUTTONUP, LeftUpIn, &LeftUpPos},
            {"RightDownIn", WM_RBUTTONDOWN, RightDownIn, &RightDownPos},
            {"RightUpIn", WM_RBUTTONUP, RightUpIn, &RightUpPos},
        };
        for (const Case& c : cases) {
            MoveTo(100, 100);
            Send(c.message);
            EXPECT_FALSE(c.test(0, 0, 50, 50)) << c.name << ": a miss";
            EXPECT_EQ(c.stored->x, 100) << c.name << ": a miss keeps the click";
            EXPECT_TRUE(c.test(90, 90, 10, 10)) << c.name << ": a hit on the far corner";
            EXPECT_EQ(c.stored->x, -1) << c.name;
            EXPECT_EQ(c.stored->y, -1) << c.name;
            EXPECT_FALSE(c.test(90, 90, 10, 10)) << c.name << ": the click was consumed";
            EXPECT_TRUE(c.test(-5, -5, 10, 10))
                << c.name << ": a rectangle holding (-1, -1) hits with no click";
            EXPECT_EQ(c.stored->x, -1) << c.name;
        }
    });
}

TEST_F(PointerTest, ALaterClickReplacesAnUntestedOne)
{
    InWinMain([] {
        MoveTo(10, 10);
        Send(WM_LBUTTONDOWN);
        MoveTo(500, 500);
        Send(WM_LBUTTONDOWN);
        EXPECT_FALSE(LeftDownIn(0, 0, 20, 20));
        EXPECT_TRUE(LeftDownIn(490, 490, 20, 20));
    });
}

}  // namespace
