// What a window's device contexts draw reaches what the window shows: through the present when
// a context that drew is given back (GetDC and ReleaseDC, BeginPaint and EndPaint), not when
// only the background was erased, nor when nothing was drawn.
#include "window_fixture.h"

namespace {

using WindowContext = WindowTest;

TEST_F(WindowContext, DrawingShowsWhenTheContextIsGivenBack)
{
    // A shown window of 64 by 48 leaves room for the box drawn below and for a point outside it.
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 64, 48);
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // FillRect leaves out the right and bottom edges, so this box covers x 4 to 19 and y 6 to 11.
    // That makes (19, 11) the last red pixel, while (20, 12) keeps its initial 0.
    const RECT box = {4, 6, 20, 12};
    FillRect(dc, &box, red);
    // Read after the fill and before the release, so the one added present can only come from
    // ReleaseDC.
    const int before = platform_testing::PresentCount();
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    EXPECT_EQ(platform_testing::PresentCount(), before + 1);
    // Presented pixels read as 0xRRGGBB, while a COLORREF holds red in its low byte.
    EXPECT_EQ(platform_testing::PresentedPixel(4, 6), 0xFF0000u);
    EXPECT_EQ(platform_testing::PresentedPixel(19, 11), 0xFF0000u);
    EXPECT_EQ(platform_testing::PresentedPixel(20, 12), 0u);
    // A context given back without drawing shows nothing new.
    dc = GetDC(hwnd);
    // The window keeps its pixels between contexts while its client size stays the same, so the
    // earlier red is still there. Reading it does not count as drawing.
    EXPECT_EQ(GetPixel(dc, 5, 7), RGB(255, 0, 0));
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    EXPECT_EQ(platform_testing::PresentCount(), before + 1);
    // The first release took the context out of the table of those given out, so this lookup finds
    // nothing.
    EXPECT_EQ(ReleaseDC(hwnd, dc), 0) << "given back twice";
    EXPECT_TRUE(DeleteObject(red));
}

TEST_F(WindowContext, PaintingShowsWhatWasDrawnNotTheErasedBackgroundAlone)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    // The fixture's Register sets no background brush, so this test registers its own class to
    // give BeginPaint something to erase with.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "erased";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "erased", "erased", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr,
                                instance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    const int before = platform_testing::PresentCount();
    PAINTSTRUCT paint{};
    InvalidateRect(hwnd, nullptr, TRUE);
    ASSERT_NE(BeginPaint(hwnd, &paint), nullptr);
    EXPECT_TRUE(EndPaint(hwnd, &paint));
    EXPECT_EQ(platform_testing::PresentCount(), before) << "only erased";
    // The first EndPaint left nothing to paint, so the window is invalidated again, with TRUE to
    // erase once more.
    InvalidateRect(hwnd, nullptr, TRUE);
    HDC dc = BeginPaint(hwnd, &paint);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 3, 3, RGB(0, 0, 255));
    EXPECT_TRUE(EndPaint(hwnd, &paint));
    EXPECT_EQ(platform_testing::PresentCount(), before + 1);
    EXPECT_EQ(platform_testing::PresentedPixel(3, 3), 0x0000FFu);
    // The present shows the whole surface, so the white from the erase arrives together with the
    // one blue pixel.
    EXPECT_EQ(platform_testing::PresentedPixel(10, 10), 0xFFFFFFu) << "the erased background";
}

TEST_F(WindowContext, ContextsGoWithTheirWindow)
{
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 16, 16);
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    // The context is still out here: destroying the window has to take it back without a
    // ReleaseDC.
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(ReleaseDC(hwnd, dc), 0) << "the context went with the window";
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
}

}  // namespace
