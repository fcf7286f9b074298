// A test fixture with a window whose procedure records every message it gets, for the
// platform's user32 and video tests. Each test starts from a reset platform.
#ifndef TESTS_PLATFORM_WINDOW_FIXTURE_H
#define TESTS_PLATFORM_WINDOW_FIXTURE_H

#include <windows.h>

#include "testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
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
    case WM_ACTIVATE: return "WM_ACTIVATE";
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

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_testing::Reset();
        ReceivedLog().clear();
        Answers().clear();
        instance = GetModuleHandleA(nullptr);
    }
    void TearDown() override { platform_testing::Reset(); }

    ATOM Register(const char* name, UINT style = CS_DBLCLKS)
    {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = instance;
        wc.lpszClassName = name;
        return RegisterClassA(&wc);
    }

    // A hidden popup window of a class with the given style, or a failed test.
    HWND MakeWindow(UINT classStyle = CS_DBLCLKS, int width = 640, int height = 480)
    {
        std::string name = "test" + std::to_string(classCount++);
        EXPECT_NE(Register(name.c_str(), classStyle), 0);
        HWND hwnd = CreateWindowExA(0, name.c_str(), "test", WS_POPUP, 0, 0, width, height, nullptr,
                                    nullptr, instance, nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    // A shown (and so active) window, with the log cleared.
    HWND MakeShownWindow(UINT classStyle = CS_DBLCLKS, int width = 640, int height = 480)
    {
        HWND hwnd = MakeWindow(classStyle, width, height);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        ReceivedLog().clear();
        return hwnd;
    }

    // Every message PeekMessageA removes now, without dispatching.
    static std::vector<MSG> Drain(HWND filter = nullptr)
    {
        std::vector<MSG> messages;
        MSG msg;
        while (PeekMessageA(&msg, filter, 0, 0, PM_REMOVE)) messages.push_back(msg);
        return messages;
    }

    static std::vector<UINT> Kinds(const std::vector<MSG>& messages)
    {
        std::vector<UINT> kinds;
        for (const MSG& m : messages) kinds.push_back(m.message);
        return kinds;
    }

    // The messages the window procedure received, in order.
    static std::vector<UINT> ReceivedKinds()
    {
        std::vector<UINT> kinds;
        for (const Received& r : ReceivedLog()) kinds.push_back(r.message);
        return kinds;
    }

    HINSTANCE instance = nullptr;
    int classCount = 0;
};

#endif
