// The messages a window hears in the order the system sends them: creation with its
// CREATESTRUCT, showing and activation, painting, destruction, the menu key, the capture and
// the cursor. The system sends more kinds than these (Wine: WM_GETICON, IME messages): each
// check picks the kinds it names.
#include "recording_window.h"

#include <gtest/gtest.h>

namespace {

using Sequence = RecordingWindowTest;

// Kinds that a test does not expect are listed on purpose: a stray WM_SIZE while showing, or a
// WM_SHOWWINDOW while destroying, would then appear in the compared string and fail it.
const std::vector<UINT> kShowKinds = {
    WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
    WM_KILLFOCUS,  WM_WINDOWPOSCHANGED,  WM_SIZE,        WM_MOVE,       WM_DESTROY,  WM_NCDESTROY};

// Turns a log into one string of names, so a single comparison checks which messages came, how
// often and in what order.
std::string KindsOf(const std::vector<Received>& received)
{
    std::vector<UINT> kinds;
    for (const Received& r : received) kinds.push_back(r.message);
    return Names(kinds);
}

// What WM_NCCREATE and WM_CREATE carried, read while they were handled.
struct Seen {
    UINT message;
    // A copy of the structure, but its string members are still the sender's pointers, which need
    // not be valid once the message is over. The texts are therefore copied into the strings
    // below.
    CREATESTRUCTA create;
    std::string name, className;
};
// A window procedure gets no pointer to the test, so what it saw goes into this shared list. The
// fixture does not clear it; a test that uses it has to.
std::vector<Seen>& SeenCreates()
{
    static std::vector<Seen> seen;
    return seen;
}

// Notes the creation parameters, then passes every message on to RecordingProc, so ReceivedLog and
// Answers work for this class as for the others.
LRESULT CALLBACK CreateProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE || message == WM_CREATE) {
        // lParam points to a CREATESTRUCTA for these two messages only, so the cast has to stay
        // inside the check.
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A null name or class becomes an empty string, since a std::string must not be built from
        // a null pointer.
        SeenCreates().push_back({message, *create, create->lpszName ? create->lpszName : "",
                                 create->lpszClass ? create->lpszClass : ""});
    }
    return RecordingProc(hwnd, message, wParam, lParam);
}

TEST_F(Sequence, CreationCarriesItsParametersAndTellsTheSizeAndPlace)
{
    SeenCreates().clear();
    std::string name = ClassName("created");
    // Registered by hand because Register would install RecordingProc as the procedure.
    WNDCLASSA wc{};
    wc.lpfnWndProc = CreateProc;
    wc.hInstance = instance;
    wc.lpszClassName = name.c_str();
    ASSERT_NE(RegisterClassA(&wc), 0);
    // Register adds the name itself; here it has to be done for TearDown to unregister the class.
    classes.push_back(name);
    // Its value is not used: its address is a pointer nothing else would pass, so finding it in
    // both messages shows it came from this call.
    int cookie = 0;
    HWND hwnd = CreateWindowExA(0, name.c_str(), "made", WS_POPUP, 10, 20, 320, 200, nullptr,
                                nullptr, instance, &cookie);
    ASSERT_NE(hwnd, nullptr);
    windows.push_back(hwnd);

    // Stops the test here if the count is wrong, as the first entry is indexed further down.
    ASSERT_EQ(SeenCreates().size(), 2u);
    for (const Seen& seen : SeenCreates()) {
        SCOPED_TRACE(MessageName(seen.message));
        EXPECT_EQ(seen.create.lpCreateParams, &cookie) << "the caller's own pointer";
        EXPECT_EQ(seen.create.hInstance, instance);
        EXPECT_EQ(seen.create.x, 10);
        EXPECT_EQ(seen.create.y, 20);
        EXPECT_EQ(seen.create.cx, 320);
        EXPECT_EQ(seen.create.cy, 200);
        EXPECT_EQ(static_cast<DWORD>(seen.create.style) & WS_POPUP, WS_POPUP);
        EXPECT_EQ(seen.name, "made");
        EXPECT_EQ(seen.className, name);
    }
    EXPECT_EQ(SeenCreates()[0].message, static_cast<UINT>(WM_NCCREATE));

    // WM_CREATE is picked too, to pin that size and place are told after it. A WS_POPUP window
    // without a border is all client area, so the figures are those given to CreateWindowExA.
    std::vector<Received> sized = ReceivedOf({WM_CREATE, WM_SIZE, WM_MOVE});
    ASSERT_EQ(KindsOf(sized), "WM_CREATE WM_SIZE WM_MOVE");
    EXPECT_EQ(sized[1].lParam, MAKELPARAM(320, 200)) << "the client area's size";
    EXPECT_EQ(sized[2].lParam, MAKELPARAM(10, 20)) << "its top left on the screen";
}

TEST_F(Sequence, ShowingTheFirstWindowActivatesTheProgramThenPaints)
{
    HWND hwnd = MakeWindow();
    ReceivedLog().clear();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // Read before Pump runs, so these are the messages sent from inside ShowWindow and not queued
    // ones.
    std::vector<Received> shown = ReceivedOf(kShowKinds);
    EXPECT_EQ(KindsOf(shown),
              "WM_SHOWWINDOW WM_WINDOWPOSCHANGING WM_ACTIVATEAPP WM_NCACTIVATE WM_ACTIVATE "
              "WM_SETFOCUS WM_WINDOWPOSCHANGED");
    // A failed EXPECT_EQ lets the test go on, so the length is checked before indexing up to 4.
    if (shown.size() >= 5) {
        EXPECT_EQ(shown[0].wParam, WPARAM(TRUE));
        EXPECT_EQ(shown[2].wParam, WPARAM(TRUE)) << "the program becomes active";
        EXPECT_EQ(shown[4].wParam, WPARAM(WA_ACTIVE));
    }
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    RECT update{};
    // The last argument FALSE asks for no erasing, so the look itself sends no WM_ERASEBKGND. The
    // area runs to 640 by 480, MakeWindow's default size.
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE)) << "a shown window needs painting";
    EXPECT_EQ(update.right, 640);
    EXPECT_EQ(update.bottom, 480);

    ReceivedLog().clear();
    Pump();
    EXPECT_EQ(KindsOf(ReceivedOf({WM_PAINT})), "WM_PAINT");
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE)) << "the default procedure painted it";
}

TEST_F(Sequence, DestroyingTheActiveWindowDeactivatesTheProgram)
{
    // MakeShownWindow leaves the log empty, so everything read below comes from DestroyWindow. The
    // log holds copies and outlives the window.
    HWND hwnd = MakeShownWindow();
    DestroyWindow(hwnd);
    std::vector<Received> gone = ReceivedOf(kShowKinds);
    EXPECT_EQ(KindsOf(gone),
              "WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_NCACTIVATE WM_ACTIVATE WM_ACTIVATEAPP "
              "WM_KILLFOCUS WM_DESTROY WM_NCDESTROY");
    if (gone.size() >= 5) {
        EXPECT_EQ(gone[2].wParam, WPARAM(FALSE));
        // Only the low word tells the activation; the high word of this wParam is the minimised
        // flag.
        EXPECT_EQ(LOWORD(gone[3].wParam), WA_INACTIVE);
        EXPECT_EQ(gone[4].wParam, WPARAM(FALSE)) << "the program becomes inactive";
    }
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Sequence, TheFocusMovesWithTheActivationBetweenTwoWindows)
{
    HWND first = MakeShownWindow();
    HWND second = MakeWindow();
    ReceivedLog().clear();
    ShowWindow(second, SW_SHOWNORMAL);
    std::vector<std::string> seen;
    // Each name gets its window in front, since the order across both windows matters: the first
    // is deactivated in full, then the second activated, and only then does the focus move.
    for (const Received& r :
         ReceivedOf({WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}))
        seen.push_back(std::string(r.hwnd == first ? "first " : "second ") +
                       MessageName(r.message));
    const std::vector<std::string> expected = {"first WM_NCACTIVATE",  "first WM_ACTIVATE",
                                               "second WM_NCACTIVATE", "second WM_ACTIVATE",
                                               "first WM_KILLFOCUS",   "second WM_SETFOCUS"};
    EXPECT_EQ(seen, expected) << "no WM_ACTIVATEAPP: the program stays active";
    EXPECT_EQ(GetFocus(), second);
}

// A procedure that never validates hears WM_PAINT again on every look at the queue;
// ValidateRect and BeginPaint end it, and InvalidateRect starts it again.
TEST_F(Sequence, PaintingWaitsForValidation)
{
    HWND hwnd = MakeShownWindow();
    // The answer keeps WM_PAINT from DefWindowProcA, which would validate the window, so the area
    // stays invalid after each dispatch.
    Answers().push_back({WM_PAINT, 0});
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG msg;
    // PM_REMOVE does not take a WM_PAINT away while there is an area to update, so each look finds
    // it again.
    for (int look = 0; look < 3; ++look) {
        ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) << "look " << look;
        ASSERT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        DispatchMessageA(&msg);
    }
    Answers().clear();
    // This one is not dispatched, so the ValidateRect that follows is what ends the painting.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) << "validated";

    RECT part{10, 20, 30, 40};
    // TRUE marks the area for erasing, which makes BeginPaint send WM_ERASEBKGND.
    InvalidateRect(hwnd, &part, TRUE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 40);
    PAINTSTRUCT paint{};
    ReceivedLog().clear();
    // BeginPaint hands the update area over as rcPaint and validates it, so the GetUpdateRect
    // further down finds nothing.
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.right, 30);
    EXPECT_EQ(KindsOf(ReceivedOf({WM_ERASEBKGND})), "WM_ERASEBKGND") << "asked to erase";
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));

    InvalidateRect(hwnd, nullptr, FALSE);
    ReceivedLog().clear();
    // No Pump follows: UpdateWindow calls the procedure itself when there is something to paint.
    UpdateWindow(hwnd);
    EXPECT_EQ(KindsOf(ReceivedOf({WM_PAINT})), "WM_PAINT") << "sent at once, past the queue";
}

TEST_F(Sequence, TheDefaultProcedureTurnsSystemCommandsIntoTheirActions)
{
    HWND hwnd = MakeShownWindow();
    // SendMessageA returns only after the whole chain has run: SC_CLOSE leads to WM_CLOSE, and
    // that to DestroyWindow, so the window is already gone on the next line.
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(hwnd)) << "SC_CLOSE closes through WM_CLOSE";
    EXPECT_EQ(KindsOf(ReceivedOf({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY})),
              "WM_SYSCOMMAND WM_CLOSE WM_DESTROY");

    // The first window no longer exists, so the second command needs a new one. TearDown skips the
    // dead handle through IsWindow.
    hwnd = MakeShownWindow();
    EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0), 0) << "no menu to open";
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(Sequence, TheCaptureIsHeldUntilReleasedAndItsLossIsTold)
{
    HWND hwnd = MakeShownWindow();
    EXPECT_EQ(GetCapture(), nullptr);
    // SetCapture returns the window that held the capture before, null here as nobody did.
    EXPECT_EQ(SetCapture(hwnd), nullptr);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<Received> changed = ReceivedOf({WM_CAPTURECHANGED});
    // lParam names the window that gains the capture, so a release gives one message with zero.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].lParam, 0) << "nobody has it now";
}

TEST_F(Sequence, SetCursorGivesThePreviousCursor)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // The result is left unchecked because the cursor set before this test is not known; from here
    // on each call's previous cursor is.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(nullptr), arrow);
    EXPECT_EQ(GetCursor(), nullptr) << "the pointer is hidden";
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
