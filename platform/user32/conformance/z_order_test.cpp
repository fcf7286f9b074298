// The Z order of top-level windows: where creation, activation and SetWindowPos put a window,
// topmost windows above the others, owned windows above their owner; read back through
// GetTopWindow and GetWindow, with IsWindowVisible.
#include "recording_window.h"

#include <map>

namespace {

using ZOrder = RecordingWindowTest;

constexpr UINT kOnlyOrder = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// The named windows from the top down (other windows of the screen left out).
std::string Order(const std::map<HWND, char>& names)
{
    std::string order;
    for (HWND hwnd = GetTopWindow(nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        auto found = names.find(hwnd);
        if (found != names.end()) order += found->second;
    }
    return order;
}

TEST_F(ZOrder, FollowsCreationActivationAndSetWindowPos)
{
    HWND a = MakeWindow(0, 0, 50, 50);
    HWND b = MakeWindow(60, 0, 50, 50);
    HWND c = MakeWindow(120, 0, 50, 50);
    ASSERT_TRUE(a && b && c);
    std::map<HWND, char> names{{a, 'a'}, {b, 'b'}, {c, 'c'}};
    EXPECT_EQ(Order(names), "cba") << "each new window on top";
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
    EXPECT_FALSE(IsWindowVisible(a));

    ShowWindow(a, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(Order(names), "acb") << "activated, it comes to the top";

    struct Step {
        HWND hwnd;
        HWND insertAfter;
        const char* order;
        bool topmost;  // of the window moved, after the step
    };
    const Step steps[] = {
        {c, HWND_TOP, "cab", false},
        {c, HWND_BOTTOM, "abc", false},
        {c, a, "acb", false},  // just below a
        {b, HWND_TOPMOST, "bac", true},
        {a, HWND_TOP, "bac", false},        // the top of the windows that are not topmost
        {b, HWND_NOTOPMOST, "bac", false},  // above every window that is not topmost
        {b, HWND_BOTTOM, "acb", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(names[step.hwnd]);
        SCOPED_TRACE(step.order);
        EXPECT_TRUE(SetWindowPos(step.hwnd, step.insertAfter, 0, 0, 0, 0, kOnlyOrder));
        EXPECT_EQ(Order(names), step.order);
        EXPECT_EQ((GetWindowLongA(step.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, step.topmost);
    }
    EXPECT_TRUE(SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder | SWP_NOZORDER));
    EXPECT_EQ(Order(names), "acb") << "SWP_NOZORDER keeps the order";
}

// A window made with another as its parent but without WS_CHILD is owned by it: above it
// whatever raises the owner, and gone with it.
TEST_F(ZOrder, OwnedWindowsStayAboveTheirOwner)
{
    ASSERT_NE(Register("owned"), 0);
    HWND owner = MakeWindow(0, 0, 100, 100);
    HWND other = MakeWindow(50, 50, 100, 100);
    ASSERT_TRUE(owner && other);
    HWND owned = CreateWindowExA(0, ClassName("owned").c_str(), "owned", WS_POPUP, 20, 20, 40, 40,
                                 owner, nullptr, instance, nullptr);
    ASSERT_NE(owned, nullptr);
    std::map<HWND, char> names{{owner, 'o'}, {other, 'x'}, {owned, 'p'}};
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetWindow(other, GW_OWNER), nullptr);
    EXPECT_EQ(GetParent(owned), owner) << "a popup's parent is its owner";
    EXPECT_EQ(Order(names), "pxo");
    EXPECT_TRUE(SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, kOnlyOrder));
    EXPECT_EQ(Order(names), "pox") << "raised with its owner";
    EXPECT_TRUE(SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder));
    EXPECT_EQ(Order(names), "pox") << "never below its owner";
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(owned)) << "gone with its owner";
}

}  // namespace
