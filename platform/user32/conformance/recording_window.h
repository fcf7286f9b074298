// A fixture for the user32 conformance tests: windows whose procedure records the messages
// it gets, of classes that each test registers under names of its own, all gone at the end.
// The system sends more messages than a test looks at, so checks pick the kinds they name.
#ifndef PLATFORM_USER32_CONFORMANCE_RECORDING_WINDOW_H
#define PLATFORM_USER32_CONFORMANCE_RECORDING_WINDOW_H

#include <windows.h>

#include "support/conformance.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool windowAlive;  // IsWindow(hwnd) while the procedure ran
};

inline std::vector<Received>& ReceivedLog()
{
    static std::vector<Received> log;
    return log;
}

// Result the recording procedure gives for a message instead of DefWindowProcA's, when set.
inline std::vector<std::pair<UINT, LRESULT>>& Answers()
{
    static std::vector<std::pair<UINT, LRESULT>> answers;
    return answers;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ReceivedLog().push_back({hwnd, message, wParam, lParam, IsWindow(hwnd) != FALSE});
    for (const auto& answer : Answers())
        if (answer.first == message) return answer.second;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline std::string MessageName(UINT message)
{
    switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_PAINT: return "WM_PAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
    case WM_NCHITTEST: return "WM_NCHITTEST";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_QUIT: return "WM_QUIT";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_TIMER: return "WM_TIMER";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK: return "WM_RBUTTONDBLCLK";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    default: break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

inline std::string Names(const std::vector<UINT>& messages)
{
    std::string out;
    for (UINT m : messages) out += (out.empty() ? "" : " ") + MessageName(m);
    return out;
}

class RecordingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReceivedLog().clear();
        Answers().clear();
        instance = GetModuleHandleA(nullptr);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        prefix = std::string(info->test_suite_name()) + "." + info->name() + ".";
    }
    void TearDown() override
    {
        Answers().clear();
        for (HWND hwnd : windows)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        for (const std::string& name : classes) UnregisterClassA(name.c_str(), instance);
    }

    // A class of this test, by a short name.
    ATOM Register(const std::string& name, UINT style = CS_DBLCLKS)
    {
        std::string full = prefix + name;
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = instance;
        wc.lpszClassName = full.c_str();
        ATOM atom = RegisterClassA(&wc);
        if (atom) classes.push_back(full);
        return atom;
    }
    std::string ClassName(const std::string& name) const { return prefix + name; }

    // A hidden popup window of a new class, or a failed test.
    HWND MakeWindow(int x = 0, int y = 0, int width = 640, int height = 480,
                    const char* title = "test")
    {
        std::string name = "class" + std::to_string(classes.size());
        EXPECT_NE(Register(name), 0);
        HWND hwnd = CreateWindowExA(0, ClassName(name).c_str(), title, WS_POPUP, x, y, width,
                                    height, nullptr, nullptr, instance, nullptr);
        EXPECT_NE(hwnd, nullptr);
        if (hwnd) windows.push_back(hwnd);
        return hwnd;
    }

    // A shown (and so active) window, with its messages so far handled and the log cleared.
    HWND MakeShownWindow(int x = 0, int y = 0, int width = 640, int height = 480)
    {
        HWND hwnd = MakeWindow(x, y, width, height);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        Pump();
        ReceivedLog().clear();
        return hwnd;
    }

public:
    // Dispatches every message queued now.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

protected:
    // Every message PeekMessageA removes now, without dispatching, of the kinds given (all
    // kinds when none are).
    static std::vector<MSG> Drain(std::vector<UINT> kinds = {}, HWND filter = nullptr)
    {
        std::vector<MSG> messages;
        MSG msg;
        while (PeekMessageA(&msg, filter, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);  // else it comes back
            if (kinds.empty() || std::count(kinds.begin(), kinds.end(), msg.message))
                messages.push_back(msg);
        }
        return messages;
    }

    static std::vector<UINT> Kinds(const std::vector<MSG>& messages)
    {
        std::vector<UINT> kinds;
        for (const MSG& m : messages) kinds.push_back(m.message);
        return kinds;
    }

    // The messages of the given kinds the window procedure received, in order.
    static std::vector<Received> ReceivedOf(const std::vector<UINT>& kinds)
    {
        std::vector<Received> out;
        for (const Received& r : ReceivedLog())
            if (std::count(kinds.begin(), kinds.end(), r.message)) out.push_back(r);
        return out;
    }
    static std::vector<UINT> ReceivedKinds(const std::vector<UINT>& kinds)
    {
        std::vector<UINT> out;
        for (const Received& r : ReceivedOf(kinds)) out.push_back(r.message);
        return out;
    }

    HINSTANCE instance = nullptr;
    std::string prefix;
    std::vector<std::string> classes;
    std::vector<HWND> windows;
};

// The messages of a window's life that the tests follow.
const std::vector<UINT> kLifeMessages = {WM_NCCREATE, WM_CREATE,  WM_ACTIVATE,
                                         WM_CLOSE,    WM_DESTROY, WM_NCDESTROY};

#endif
