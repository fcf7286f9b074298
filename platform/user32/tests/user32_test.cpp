// Window classes and windows of the Linux platform: registration rules, creation and
// destruction with their synchronous messages, ShowWindow's activation, window longs.
#include "window_fixture.h"

#include "sdl/glue.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <set>

namespace {

using UserWindows = WindowTest;

TEST_F(UserWindows, RegisterClassRefusesASecondClassOfTheSameNameAndInstance)
{
    ATOM first = Register("game");
    EXPECT_NE(first, 0);
    SetLastError(0);
    EXPECT_EQ(Register("game"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    SetLastError(0);
    EXPECT_EQ(Register("GAME"), 0) << "class names are case-insensitive";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    WNDCLASSA other{};
    other.lpfnWndProc = RecordingProc;
    other.hInstance = reinterpret_cast<HINSTANCE>(0x1234000);
    other.lpszClassName = "game";
    ATOM second = RegisterClassA(&other);
    EXPECT_NE(second, 0) << "another instance may use the name";
    EXPECT_NE(second, first);

    EXPECT_TRUE(UnregisterClassA("game", instance));
    EXPECT_NE(Register("game"), 0) << "the name is free again after UnregisterClassA";
}

TEST_F(UserWindows, UnregisterClassFailsForUnknownClassesAndClassesWithWindows)
{
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA("nothing", instance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    HWND hwnd = MakeWindow();
    EXPECT_FALSE(UnregisterClassA("test0", instance));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA("test0", instance));
}

TEST_F(UserWindows, ArmedFailuresFailOnceWithTheArmedErrorAfterTheSkippedCalls)
{
    platform_testing::FailCall("RegisterClassA", 1234, 1);
    EXPECT_NE(Register("a"), 0) << "the skipped call succeeds";
    SetLastError(0);
    EXPECT_EQ(Register("b"), 0);
    EXPECT_EQ(GetLastError(), 1234u);
    EXPECT_NE(Register("b"), 0) << "the failure is spent";

    platform_testing::FailCall("CreateWindowExA", ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "a", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_TRUE(ReceivedLog().empty()) << "a failed creation sends nothing";
    EXPECT_NE(CreateWindowExA(0, "a", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr), nullptr);
}

TEST_F(UserWindows, CreateWindowSendsCreationMessagesAndMakesAHiddenWindowOfTheGivenSize)
{
    ASSERT_NE(Register("game", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), 0);
    HWND hwnd = CreateWindowExA(0, "game", "game", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(Names(ReceivedKinds()), "WM_NCCREATE WM_CREATE");
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_HINSTANCE), static_cast<LONG>(reinterpret_cast<uintptr_t>(instance)));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), WS_POPUP) << "hidden: no WS_VISIBLE";
    int width = 0, height = 0;
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(UserWindows, CreateWindowFailsForAnUnknownClass)
{
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "none", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(UserWindows, CreateWindowFailsWhenTheProcedureRefusesCreation)
{
    struct Case {
        UINT message;
        LRESULT answer;
        const char* sent;
    } cases[] = {
        {WM_NCCREATE, FALSE, "WM_NCCREATE WM_NCDESTROY"},
        {WM_CREATE, -1, "WM_NCCREATE WM_CREATE WM_DESTROY WM_NCDESTROY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MessageName(c.message));
        ReceivedLog().clear();
        Answers() = {{c.message, c.answer}};
        std::string name = "refuse" + std::to_string(c.message);
        ASSERT_NE(Register(name.c_str()), 0);
        EXPECT_EQ(CreateWindowExA(0, name.c_str(), "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr),
                  nullptr);
        EXPECT_EQ(Names(ReceivedKinds()), c.sent);
        EXPECT_FALSE(IsWindow(ReceivedLog().front().hwnd));
    }
}

TEST_F(UserWindows, CreateWindowWithoutADisplayFailsAndSaysWhy)
{
    // A process of its own: SDL video must start again with a driver that cannot start.
    EXPECT_EXIT(
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            platform_testing::Reset();
            Register("game");
            HWND hwnd = CreateWindowExA(0, "game", "g", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, instance, nullptr);
            std::exit(hwnd == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "platform: no display: .+");
}

// Activation messages ShowWindow sends before it returns, for a sequence of commands on one
// window (wParam of each WM_ACTIVATE), and ShowWindow's results.
TEST_F(UserWindows, ShowWindowActivatesAndReportsTheMinimisedState)
{
    struct Step {
        int command;
        BOOL result;                       // was the window visible before
        std::vector<WPARAM> activations;  // WM_ACTIVATE wParams sent during the call
        bool visible, minimized;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"show, show again, hide",
         {{SW_SHOWDEFAULT, FALSE, {MAKEWPARAM(WA_ACTIVE, 0)}, true, false},
          {SW_SHOW, TRUE, {}, true, false},
          {SW_HIDE, TRUE, {MAKEWPARAM(WA_INACTIVE, 0)}, false, false},
          {SW_HIDE, FALSE, {}, false, false}}},
        {"show minimised, restore",
         {{SW_SHOWMINIMIZED, FALSE, {MAKEWPARAM(WA_ACTIVE, 1)}, true, true},
          {SW_RESTORE, TRUE, {MAKEWPARAM(WA_ACTIVE, 0)}, true, false}}},
        {"show, minimise, restore",
         {{SW_SHOWNORMAL, FALSE, {MAKEWPARAM(WA_ACTIVE, 0)}, true, false},
          {SW_MINIMIZE, TRUE, {MAKEWPARAM(WA_INACTIVE, 1)}, true, true},
          {SW_SHOWNORMAL, TRUE, {MAKEWPARAM(WA_ACTIVE, 0)}, true, false}}},
        {"show without activating",
         {{SW_SHOWNOACTIVATE, FALSE, {}, true, false}, {SW_SHOWNA, TRUE, {}, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform_testing::Reset();
        HWND hwnd = MakeWindow();
        for (const Step& step : c.steps) {
            SCOPED_TRACE("command " + std::to_string(step.command));
            ReceivedLog().clear();
            EXPECT_EQ(ShowWindow(hwnd, step.command), step.result);
            std::vector<WPARAM> activations;
            for (const Received& r : ReceivedLog())
                if (r.message == WM_ACTIVATE) activations.push_back(r.wParam);
            EXPECT_EQ(activations, step.activations);
            EXPECT_EQ((GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0, step.visible);
            EXPECT_EQ(platform_video::IsMinimized(hwnd), step.minimized);
        }
    }
}

TEST_F(UserWindows, ActivatingASecondWindowDeactivatesTheFirstOneFirst)
{
    HWND first = MakeShownWindow();
    HWND second = MakeWindow();
    ReceivedLog().clear();
    ShowWindow(second, SW_SHOW);
    ASSERT_EQ(ReceivedLog().size(), 2u);
    EXPECT_EQ(ReceivedLog()[0].hwnd, first);
    EXPECT_EQ(ReceivedLog()[0].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_INACTIVE, 0)));
    EXPECT_EQ(ReceivedLog()[1].hwnd, second);
    EXPECT_EQ(ReceivedLog()[1].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_ACTIVE, 0)));
}

TEST_F(UserWindows, DestroyWindowSendsDeactivationDestroyAndNcDestroyBeforeReturning)
{
    HWND hwnd = MakeShownWindow();
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(Names(ReceivedKinds()), "WM_ACTIVATE WM_DESTROY WM_NCDESTROY");
    EXPECT_EQ(ReceivedLog()[0].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_INACTIVE, 0)));
    EXPECT_TRUE(ReceivedLog()[1].windowAlive) << "the window still exists during WM_DESTROY";
    EXPECT_FALSE(IsWindow(hwnd));

    ReceivedLog().clear();
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE), 0);
    EXPECT_TRUE(ReceivedLog().empty());
}

TEST_F(UserWindows, DestroyingAHiddenWindowSendsNoActivation)
{
    HWND hwnd = MakeWindow();
    ReceivedLog().clear();
    DestroyWindow(hwnd);
    EXPECT_EQ(Names(ReceivedKinds()), "WM_DESTROY WM_NCDESTROY");
}

TEST_F(UserWindows, WindowHandlesAreNeverReused)
{
    std::set<HWND> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            HWND hwnd = MakeWindow();
            EXPECT_TRUE(seen.insert(hwnd).second) << "handle came back: " << hwnd;
            DestroyWindow(hwnd);
        }
        platform_testing::Reset();
    }
}

TEST_F(UserWindows, DefaultProcedureDestroysOnCloseAndAcceptsNcCreate)
{
    HWND hwnd = MakeShownWindow();
    EXPECT_EQ(DefWindowProcA(hwnd, WM_NCCREATE, 0, 0), TRUE);
    EXPECT_EQ(DefWindowProcA(hwnd, WM_USER + 5, 1, 2), 0);
    EXPECT_EQ(SendMessageA(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Names(ReceivedKinds()), "WM_CLOSE WM_ACTIVATE WM_DESTROY WM_NCDESTROY");
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(UserWindows, SendMessageCallsTheProcedureAtOnceAndReturnsItsResult)
{
    HWND hwnd = MakeWindow();
    Answers() = {{WM_USER, 77}};
    ReceivedLog().clear();
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 5, 6), 77);
    ASSERT_EQ(ReceivedLog().size(), 1u);
    EXPECT_EQ(ReceivedLog()[0].wParam, 5u);
    EXPECT_EQ(ReceivedLog()[0].lParam, 6);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "nothing was queued";
}

TEST_F(UserWindows, WindowLongsOfUnknownWindowsAndIndices)
{
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(reinterpret_cast<HWND>(0x4242), GWL_STYLE), 0);
    EXPECT_EQ(GetWindowLongA(nullptr, GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    HWND hwnd = MakeShownWindow();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), 0);
}

TEST_F(UserWindows, ResourcesAndStockObjectsTheLayerAsksFor)
{
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(9999)), nullptr) << "no such icon resource";
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_NE(black, nullptr);
    EXPECT_NE(black, GetStockObject(0)) << "each stock object has its own handle";
    EXPECT_EQ(GetStockObject(9), nullptr) << "index 9 is not a stock object";
    EXPECT_EQ(GetStockObject(-1), nullptr);
    RECT rect{};
    EXPECT_TRUE(SetRect(&rect, 1, 2, 3, 4));
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
}

TEST_F(UserWindows, ShowCursorKeepsADisplayCounter)
{
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    platform_testing::Reset();
    EXPECT_EQ(ShowCursor(FALSE), -1) << "Reset starts the counter again";
}

}  // namespace
