// Device contexts of windows and of the screen: GetDC and ReleaseDC, BeginPaint's context and
// the WM_ERASEBKGND that carries it, drawing read back through the window's context, and the
// screen's context and what GetDeviceCaps answers for it.
#include "recording_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WindowDC = RecordingWindowTest;

TEST_F(WindowDC, DrawingOnAWindowsContextReadsBack)
{
    // The window is asked for at 64 by 48, and the clip box read further down has to come back as
    // exactly that size.
    HWND hwnd = MakeShownWindow(0, 0, 64, 48);
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), static_cast<DWORD>(OBJ_DC));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Right and bottom are exclusive, so the fill covers x 4 to 19 and y 6 to 11. The pixels read
    // at (4, 6) and (19, 11) are its opposite corners, and (20, 12) is the first one diagonally
    // past it.
    const RECT box = {4, 6, 20, 12};
    EXPECT_NE(FillRect(dc, &box, red), 0);
    EXPECT_EQ(SetPixel(dc, 30, 30, RGB(0, 0, 255)), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 4, 6), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 11), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(0, 0, 255));
    EXPECT_NE(GetPixel(dc, 20, 12), RGB(255, 0, 0)) << "FillRect leaves out the right and bottom";
    // The first context goes back before the second is taken, so the red found later must have
    // stayed with the window and not with one context's state.
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    // A second context on the window sees what the first drew.
    HDC again = GetDC(hwnd);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetPixel(again, 10, 8), RGB(255, 0, 0));
    RECT clip;
    EXPECT_EQ(GetClipBox(again, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right - clip.left, 64);
    EXPECT_EQ(clip.bottom - clip.top, 48) << "the client area";
    EXPECT_EQ(ReleaseDC(hwnd, again), 1);
    EXPECT_TRUE(DeleteObject(red));
    // A null handle would not do here, since GetDC takes null to mean the screen and succeeds.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x7FFF0000)), nullptr) << "no such window";
}

TEST_F(WindowDC, BeginPaintGivesAContextAndErasesThroughIt)
{
    const std::string name = ClassName("painted");
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = name.c_str();
    ASSERT_NE(RegisterClassA(&wc), 0);
    classes.push_back(name);
    // A bare WS_POPUP window has no caption or border, so its client area is the whole 40 by 30.
    HWND hwnd = CreateWindowExA(0, name.c_str(), "paint", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr,
                                instance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    windows.push_back(hwnd);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // Showing the window may already have sent a WM_ERASEBKGND with another context. Left in the
    // log, it would fail the comparison with `dc` below.
    ReceivedLog().clear();
    // TRUE asks for the background to be erased as well. With FALSE, BeginPaint would have no
    // reason to send WM_ERASEBKGND.
    InvalidateRect(hwnd, nullptr, TRUE);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_FALSE(paint.fErase) << "DefWindowProcA erased the background";
    // The comparison in the loop runs only if the message came, so the flag keeps an empty log
    // from passing.
    bool erased = false;
    for (const Received& r : ReceivedLog())
        if (r.message == WM_ERASEBKGND) {
            erased = true;
            EXPECT_EQ(reinterpret_cast<HDC>(r.wParam), dc) << "WM_ERASEBKGND carries the context";
        }
    EXPECT_TRUE(erased);
    // This must be read before Rectangle, which fills its inside with the context's default white
    // brush and so covers (5, 5).
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(128, 128, 128)) << "the class brush";
    EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "the default black pen";
    EXPECT_TRUE(EndPaint(hwnd, &paint));
    // BeginPaint validated the update region, so nothing is left to paint. FALSE as the last
    // argument keeps this query from erasing.
    RECT update;
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(WindowDC, TheScreensContextDescribesA32BitDisplay)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(screen)), static_cast<DWORD>(OBJ_DC));
    // The resolution is read at run time, and the size rows derive from it. At 96 dots per inch a
    // pixel is 25.4 / 96 mm, which is 254 / 960 in integers; adding 480 rounds to nearest. A width
    // of 1024 gives 260576 / 960 = 271, where plain truncation would give 270.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // As Wine answers on a 32-bit X display.
    const struct {
        int index;
        int value;
    } cases[] = {
        {TECHNOLOGY, DT_RASDISPLAY},
        {BITSPIXEL, 32},
        {PLANES, 1},
        {NUMCOLORS, -1},
        {LOGPIXELSX, 96},
        {LOGPIXELSY, 96},
        {SIZEPALETTE, 0},
        {NUMRESERVED, 20},
        {COLORRES, 24},
        {ASPECTX, 36},
        {ASPECTY, 36},
        {ASPECTXY, 51},
        {RASTERCAPS, 48793},
        {CURVECAPS, 511},
        {LINECAPS, 254},
        {POLYGONALCAPS, 255},
        {TEXTCAPS, 31223},
        {CLIPCAPS, 1},
        {HORZRES, width},
        {VERTRES, height},
        {DESKTOPHORZRES, width},
        {DESKTOPVERTRES, height},
        {HORZSIZE, (width * 254 + 480) / 960},
        {VERTSIZE, (height * 254 + 480) / 960},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDeviceCaps(screen, c.index), c.value) << "index " << c.index;
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_STRETCHBLT, 0);
    RECT clip;
    EXPECT_EQ(GetClipBox(screen, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, width);
    EXPECT_EQ(clip.bottom, height);
    // Bitmaps compatible with the screen have its depth.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    BITMAP info{};
    // GetObjectA returns the number of bytes it wrote, so the full size shows that `info` was
    // filled.
    EXPECT_EQ(GetObjectA(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // A memory context answers for the screen too.
    HDC memory = CreateCompatibleDC(nullptr);
    // A new memory context holds a 1 by 1 monochrome bitmap, yet GetDeviceCaps describes the
    // device and not the selected bitmap, hence the full width and 32 bits.
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), width);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 32);
    // A context from CreateCompatibleDC is ended with DeleteDC, one from GetDC with ReleaseDC.
    EXPECT_TRUE(DeleteDC(memory));
}

}  // namespace
