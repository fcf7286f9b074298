// Window classes and windows: registration rules, creation and destruction with their
// synchronous messages, ShowWindow's activation, window longs, text, rectangles, SetWindowPos,
// the screen's metrics.
#include "recording_window.h"

#include <cstring>
#include <set>

namespace {

using Windows = RecordingWindowTest;

constexpr LONG kWsMinimize = 0x20000000;  // WS_MINIMIZE

TEST_F(Windows, RegisterClassRefusesASecondClassOfTheSameNameAndInstance)
{
    ATOM first = Register("game");
    EXPECT_NE(first, 0);
    SetLastError(0);
    EXPECT_EQ(Register("game"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    SetLastError(0);
    EXPECT_EQ(Register("GAME"), 0) << "class names are case-insensitive";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_TRUE(UnregisterClassA(ClassName("game").c_str(), instance));
    classes.clear();
    EXPECT_NE(Register("game"), 0) << "the name is free again after UnregisterClassA";
}

TEST_F(Windows, UnregisterClassFailsForUnknownClassesAndClassesWithWindows)
{
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA(ClassName("nothing").c_str(), instance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    HWND hwnd = MakeWindow();
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA(classes[0].c_str(), instance));
    EXPECT_EQ(GetLastError(), 1412u) << "ERROR_CLASS_HAS_WINDOWS";
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA(classes[0].c_str(), instance));
    classes.clear();
}

TEST_F(Windows, CreateWindowSendsCreationMessagesAndMakesAHiddenWindow)
{
    ASSERT_NE(Register("game", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), 0);
    HWND hwnd = CreateWindowExA(0, ClassName("game").c_str(), "game", WS_POPUP, 0, 0, 320, 200,
                                nullptr, nullptr, instance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    windows.push_back(hwnd);
    EXPECT_EQ(Names(ReceivedKinds(kLifeMessages)), "WM_NCCREATE WM_CREATE");
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_HINSTANCE),
              static_cast<LONG>(reinterpret_cast<uintptr_t>(instance)));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & (WS_POPUP | WS_VISIBLE),
              WS_POPUP)
        << "hidden: no WS_VISIBLE";
}

TEST_F(Windows, CreateWindowFailsForAnUnknownClass)
{
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, ClassName("none").c_str(), "x", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, instance, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(Windows, CreateWindowFailsWhenTheProcedureRefusesCreation)
{
    struct Case {
        UINT message;
        LRESULT answer;
        const char* sent;
    } cases[] = {
        {WM_NCCREATE, FALSE, "WM_NCCREATE WM_NCDESTROY"},
        {WM_CREATE, -1, "WM_NCCREATE WM_CREATE WM_NCDESTROY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MessageName(c.message));
        ReceivedLog().clear();
        Answers() = {{c.message, c.answer}};
        std::string name = "refuse" + std::to_string(c.message);
        ASSERT_NE(Register(name), 0);
        EXPECT_EQ(CreateWindowExA(0, ClassName(name).c_str(), "x", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, instance, nullptr),
                  nullptr);
        EXPECT_EQ(Names(ReceivedKinds(kLifeMessages)), c.sent);
        ASSERT_FALSE(ReceivedLog().empty());
        EXPECT_FALSE(IsWindow(ReceivedLog().front().hwnd));
    }
}

// Activation messages ShowWindow sends before it returns, for a sequence of commands on one
// window (wParam of each WM_ACTIVATE), and ShowWindow's results.
TEST_F(Windows, ShowWindowActivatesAndReportsTheMinimisedState)
{
    struct Step {
        int command;
        BOOL result;                      // was the window visible before
        std::vector<WPARAM> activations;  // WM_ACTIVATE wParams sent during the call
        bool visible, minimized;
        const char* wineDiffers = nullptr;
    };
    // Windows gives the activation to the next top-level window when the active one is
    // minimised; Wine keeps it where no other window of the program can take it.
    const char* keepsActive =
        "Wine keeps the activation on a window it minimises when the program has no other";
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
          {SW_MINIMIZE, TRUE, {MAKEWPARAM(WA_INACTIVE, 1)}, true, true, keepsActive},
          {SW_SHOWNORMAL, TRUE, {MAKEWPARAM(WA_ACTIVE, 0)}, true, false}}},
        {"show without activating",
         {{SW_SHOWNOACTIVATE, FALSE, {}, true, false}, {SW_SHOWNA, TRUE, {}, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = MakeWindow();
        for (const Step& step : c.steps) {
            SCOPED_TRACE("command " + std::to_string(step.command));
            ReceivedLog().clear();
            EXPECT_EQ(ShowWindow(hwnd, step.command), step.result);
            std::vector<WPARAM> activations;
            for (const Received& r : ReceivedOf({WM_ACTIVATE})) activations.push_back(r.wParam);
            if (step.wineDiffers) {
                KNOWN_DIFFERENCE_WINE("ShowWindow function (winuser.h)", step.wineDiffers)
                EXPECT_EQ(activations, step.activations);
            } else {
                EXPECT_EQ(activations, step.activations);
            }
            LONG style = GetWindowLongA(hwnd, GWL_STYLE);
            EXPECT_EQ((style & WS_VISIBLE) != 0, step.visible);
            EXPECT_EQ((style & kWsMinimize) != 0, step.minimized);
        }
        DestroyWindow(hwnd);
        Pump();
    }
}

TEST_F(Windows, ActivatingASecondWindowDeactivatesTheFirstOneFirst)
{
    HWND first = MakeShownWindow();
    HWND second = MakeWindow();
    ReceivedLog().clear();
    ShowWindow(second, SW_SHOW);
    std::vector<Received> activations = ReceivedOf({WM_ACTIVATE});
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, first);
    EXPECT_EQ(activations[0].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_INACTIVE, 0)));
    EXPECT_EQ(activations[1].hwnd, second);
    EXPECT_EQ(activations[1].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_ACTIVE, 0)));
}

TEST_F(Windows, DestroyWindowSendsDeactivationDestroyAndNcDestroyBeforeReturning)
{
    HWND hwnd = MakeShownWindow();
    ASSERT_TRUE(DestroyWindow(hwnd));
    std::vector<Received> life = ReceivedOf(kLifeMessages);
    EXPECT_EQ(Names(ReceivedKinds(kLifeMessages)), "WM_ACTIVATE WM_DESTROY WM_NCDESTROY");
    ASSERT_EQ(life.size(), 3u);
    EXPECT_EQ(life[0].wParam, static_cast<WPARAM>(MAKEWPARAM(WA_INACTIVE, 0)));
    EXPECT_TRUE(life[1].windowAlive) << "the window still exists during WM_DESTROY";
    EXPECT_FALSE(IsWindow(hwnd));

    ReceivedLog().clear();
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(hwnd));
    KNOWN_DIFFERENCE_LINUX("a destroyed window's handle is an invalid window handle here (1400); "
                           "Wine answers access denied")
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE), 0);
    EXPECT_TRUE(ReceivedLog().empty());
}

TEST_F(Windows, DestroyingAHiddenWindowSendsNoActivation)
{
    HWND hwnd = MakeWindow();
    ReceivedLog().clear();
    DestroyWindow(hwnd);
    EXPECT_EQ(Names(ReceivedKinds(kLifeMessages)), "WM_DESTROY WM_NCDESTROY");
}

TEST_F(Windows, LiveWindowsHaveHandlesOfTheirOwn)
{
    std::set<HWND> live;
    for (int i = 0; i < 20; ++i) {
        HWND hwnd = MakeWindow();
        EXPECT_TRUE(live.insert(hwnd).second) << "handle given twice: " << hwnd;
    }
}

TEST_F(Windows, DefaultProcedureDestroysOnClose)
{
    HWND hwnd = MakeShownWindow();
    EXPECT_EQ(DefWindowProcA(hwnd, WM_USER + 5, 1, 2), 0);
    EXPECT_EQ(SendMessageA(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Names(ReceivedKinds(kLifeMessages)), "WM_CLOSE WM_ACTIVATE WM_DESTROY WM_NCDESTROY");
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Windows, SendMessageCallsTheProcedureAtOnceAndReturnsItsResult)
{
    HWND hwnd = MakeWindow();
    Answers() = {{WM_USER, 77}};
    ReceivedLog().clear();
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 5, 6), 77);
    std::vector<Received> got = ReceivedOf({WM_USER});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 5u);
    EXPECT_EQ(got[0].lParam, 6);
    EXPECT_TRUE(Drain({WM_USER}).empty()) << "nothing was queued";
}

TEST_F(Windows, WindowLongsOfUnknownWindowsAndIndices)
{
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(reinterpret_cast<HWND>(0x4242), GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    HWND hwnd = MakeShownWindow();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & (WS_POPUP | WS_VISIBLE),
              WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), 0);
}

TEST_F(Windows, ResourcesAndStockObjectsTheLayerAsksFor)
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

TEST_F(Windows, ShowCursorKeepsADisplayCounter)
{
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
}

// The window's text: the name it was made with, then what SetWindowTextA gives it through
// WM_SETTEXT; Windows-1251 bytes as they are.
TEST_F(Windows, WindowTextGoesThroughWmSetText)
{
    HWND hwnd = MakeWindow(0, 0, 100, 100, "first");
    char text[64] = "#";
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 5);
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 5);
    EXPECT_STREQ(text, "first");

    ReceivedLog().clear();
    const char* title = "\xD1\xF7\xB8\xF2 120";  // "Счёт 120"
    EXPECT_TRUE(SetWindowTextA(hwnd, title));
    std::vector<Received> set = ReceivedOf({WM_SETTEXT});
    ASSERT_EQ(set.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(set[0].lParam), title);
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 8);
    EXPECT_STREQ(text, title);
    EXPECT_EQ(GetWindowTextA(hwnd, text, 4), 3) << "cut to the buffer, zero included";
    EXPECT_STREQ(text, "\xD1\xF7\xB8");

    Answers() = {{WM_SETTEXT, FALSE}};
    EXPECT_FALSE(SetWindowTextA(hwnd, "refused")) << "the procedure's answer is the result";
    Answers().clear();
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 8) << "the text stayed";

    EXPECT_TRUE(SetWindowTextA(hwnd, ""));
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 0);
    SetLastError(0);
    EXPECT_FALSE(SetWindowTextA(reinterpret_cast<HWND>(0x4242), "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, RectanglesAreTheWindowsOwn)
{
    HWND hwnd = MakeWindow(100, 50, 320, 240);
    RECT window{}, client{};
    ASSERT_TRUE(GetWindowRect(hwnd, &window));
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 50);
    EXPECT_EQ(window.right, 420);
    EXPECT_EQ(window.bottom, 290);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 320) << "a popup window is all client area";
    EXPECT_EQ(client.bottom, 240);

    POINT point{10, 20};
    ASSERT_TRUE(ClientToScreen(hwnd, &point));
    EXPECT_EQ(point.x, 110);
    EXPECT_EQ(point.y, 70);
    ASSERT_TRUE(ScreenToClient(hwnd, &point));
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);

    SetLastError(0);
    EXPECT_FALSE(GetWindowRect(reinterpret_cast<HWND>(0x4242), &window));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(GetClientRect(reinterpret_cast<HWND>(0x4242), &client));
}

TEST_F(Windows, SetWindowPosMovesAndSizesAndTellsTheWindow)
{
    HWND hwnd = MakeShownWindow(0, 0, 200, 100);
    struct Case {
        const char* name;
        int x, y, width, height;
        UINT flags;
        RECT expected;
        const char* told;  // the WM_MOVE and WM_SIZE the window got
    } cases[] = {
        {"move and size",
         30,
         40,
         300,
         150,
         SWP_NOZORDER | SWP_NOACTIVATE,
         {30, 40, 330, 190},
         "WM_MOVE WM_SIZE"},
        {"move only",
         5,
         6,
         1,
         1,
         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
         {5, 6, 305, 156},
         "WM_MOVE"},
        {"size only",
         90,
         90,
         64,
         48,
         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
         {5, 6, 69, 54},
         "WM_SIZE"},
        {"neither",
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
         {5, 6, 69, 54},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivedLog().clear();
        EXPECT_TRUE(SetWindowPos(hwnd, HWND_TOP, c.x, c.y, c.width, c.height, c.flags));
        RECT rect{};
        ASSERT_TRUE(GetWindowRect(hwnd, &rect));
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        EXPECT_EQ(Names(ReceivedKinds({WM_MOVE, WM_SIZE})), c.told);
        for (const Received& r : ReceivedOf({WM_MOVE}))
            EXPECT_EQ(r.lParam, MAKELPARAM(c.expected.left, c.expected.top))
                << "the client area's origin";
        for (const Received& r : ReceivedOf({WM_SIZE})) {
            EXPECT_EQ(r.wParam, static_cast<WPARAM>(SIZE_RESTORED));
            EXPECT_EQ(r.lParam, MAKELPARAM(c.expected.right - c.expected.left,
                                           c.expected.bottom - c.expected.top));
        }
    }
    EXPECT_FALSE(SetWindowPos(reinterpret_cast<HWND>(0x4242), HWND_TOP, 0, 0, 1, 1, SWP_NOZORDER));
}

TEST_F(Windows, SetWindowPosShowsAndHides)
{
    HWND hwnd = MakeWindow(0, 0, 50, 50);
    EXPECT_TRUE(SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW));
    EXPECT_FALSE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE);
}

// A window covering the screen, as a game makes it, has the screen's size as its rectangle.
TEST_F(Windows, TheScreensMetricsFitAFullScreenWindow)
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 480);
    EXPECT_GE(GetSystemMetrics(SM_CXVIRTUALSCREEN), width);
    EXPECT_GE(GetSystemMetrics(SM_CYVIRTUALSCREEN), height);
    EXPECT_GE(GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_GE(GetSystemMetrics(SM_CMOUSEBUTTONS), 2);
    EXPECT_GT(GetSystemMetrics(SM_CXICON), 0);
    EXPECT_EQ(GetSystemMetrics(-12345), 0) << "an unknown index";
    HWND hwnd = MakeWindow(0, 0, width, height);
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(hwnd, &rect));
    EXPECT_EQ(rect.right - rect.left, width);
    EXPECT_EQ(rect.bottom - rect.top, height);
}

// The predefined classes exist in every process, by any case of their names: their child
// windows keep their text and go with their parent; without a parent WS_CHILD is refused.
TEST_F(Windows, PredefinedClassesMakeChildWindows)
{
    HWND parent = MakeWindow();
    ASSERT_NE(parent, nullptr);
    ShowWindow(parent, SW_SHOWNORMAL);
    for (const char* name : {"static", "BUTTON", "Static", "button"}) {
        WNDCLASSA info = {};
        EXPECT_NE(GetClassInfoA(nullptr, name, &info), 0) << name;
        EXPECT_NE(info.lpfnWndProc, nullptr) << name;
        HWND child = CreateWindowExA(0, name, "Score", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20,
                                     parent, nullptr, instance, nullptr);
        ASSERT_NE(child, nullptr) << name << ": error " << GetLastError();
        EXPECT_EQ(GetParent(child), parent) << name;
        char text[16] = {};
        EXPECT_EQ(GetWindowTextA(child, text, sizeof(text)), 5) << name;
        EXPECT_STREQ(text, "Score") << name;
        EXPECT_TRUE(SetWindowTextA(child, "Lives")) << name;
        EXPECT_EQ(GetWindowTextA(child, text, sizeof(text)), 5) << name;
        EXPECT_STREQ(text, "Lives") << name;
        EXPECT_EQ(GetActiveWindow(), parent) << name << ": a child takes no activation";
        EXPECT_TRUE(DestroyWindow(child)) << name;
        EXPECT_FALSE(IsWindow(child)) << name;
    }
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "static", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, instance,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), 1406u) << "ERROR_TLW_WITH_WSCHILD";
    // A parent takes its children with it.
    HWND child = CreateWindowExA(0, "button", "OK", WS_CHILD, 0, 0, 40, 20, parent, nullptr,
                                 instance, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

}  // namespace

namespace {

using ExtendedClasses = RecordingWindowTest;

TEST_F(ExtendedClasses, RegisterClassExTakesOnlyAStructureOfItsOwnSize)
{
    const UINT sizes[] = {0, sizeof(WNDCLASSA), sizeof(WNDCLASSEXA) - 1, sizeof(WNDCLASSEXA) + 4};
    for (UINT size : sizes) {
        std::string name = ClassName("wrong");
        WNDCLASSEXA wc{};
        wc.cbSize = size;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = instance;
        wc.lpszClassName = name.c_str();
        SetLastError(0);
        EXPECT_EQ(RegisterClassExA(&wc), 0) << "cbSize " << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "cbSize " << size;
        WNDCLASSA info{};
        EXPECT_FALSE(GetClassInfoA(instance, name.c_str(), &info)) << "cbSize " << size;
    }
}

TEST_F(ExtendedClasses, AClassRegisteredWithRegisterClassExIsTheSameAsAPlainOne)
{
    std::string name = ClassName("extended");
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.lpszClassName = name.c_str();
    ATOM atom = RegisterClassExA(&wc);
    ASSERT_NE(atom, 0);
    classes.push_back(name);

    WNDCLASSA plain{};
    ASSERT_TRUE(GetClassInfoA(instance, name.c_str(), &plain));
    EXPECT_EQ(plain.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(plain.lpfnWndProc, &DefWindowProcA);
    EXPECT_EQ(plain.cbWndExtra, 8);
    EXPECT_EQ(plain.hIcon, icon);
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof(ex);
    ASSERT_EQ(GetClassInfoExA(instance, name.c_str(), &ex), static_cast<BOOL>(atom));
    EXPECT_EQ(ex.cbSize, sizeof(ex));
    EXPECT_EQ(ex.hIconSm, icon);
    EXPECT_STRCASEEQ(ex.lpszClassName, name.c_str());

    WNDCLASSA again{};
    again.lpfnWndProc = DefWindowProcA;
    again.hInstance = instance;
    again.lpszClassName = name.c_str();
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&again), 0) << "the name is taken";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    HWND hwnd = CreateWindowExA(0, name.c_str(), "ex", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                instance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    windows.push_back(hwnd);
}

}  // namespace
