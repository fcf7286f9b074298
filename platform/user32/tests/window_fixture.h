// A test fixture with a window whose procedure records every message it gets, for the
// platform's user32 and video tests: the conformance suite's recording window, with each test
// starting from a reset platform.
#ifndef TESTS_PLATFORM_WINDOW_FIXTURE_H
#define TESTS_PLATFORM_WINDOW_FIXTURE_H

#include <windows.h>

#include "user32/conformance/recording_window.h"

#include "testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        ValidateRect(hwnd, nullptr);  // painted: no WM_PAINT waits in the queue
        ReceivedLog().clear();
        return hwnd;
    }

    // Every message PeekMessageA removes now, without dispatching. A WM_PAINT is answered by
    // validating its window (it would come back until then) and left out.
    static std::vector<MSG> Drain(HWND filter = nullptr)
    {
        std::vector<MSG> messages;
        MSG msg;
        while (PeekMessageA(&msg, filter, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_PAINT)
                ValidateRect(msg.hwnd, nullptr);
            else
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
