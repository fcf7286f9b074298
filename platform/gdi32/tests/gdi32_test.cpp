// gdi32 of the Linux platform, what the conformance suite cannot see: an injected CreateFontA
// failure, contexts over no surface, and text and images at the edges of surfaces whose memory
// has guard bytes around it and after every row, so that a write outside the pixels is seen.
#include "gdi32_fixture.h"
#include "support/counted_allocations.h"

#include <climits>
#include <string>
#include <vector>

using namespace gdi32_testing;

namespace {

HFONT MakeFont(int height, DWORD quality = DEFAULT_QUALITY)
{
    return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, VARIABLE_PITCH,
                       "Arial Cyr");
}

TEST_F(Gdi32Test, ArmedCreateFontFailureReturnsNull)
{
    platform_testing::FailCall("CreateFontA", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(MakeFont(20), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    HFONT font = MakeFont(20);
    EXPECT_NE(font, nullptr) << "the failure is armed once";
    DeleteObject(font);
}

// PrintText's steps once warm: a font created, selected, drawn with in grey and monochrome,
// deleted, with no allocation.
TEST_F(Gdi32Test, WarmTextAllocatesNothing)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "allocations are counted only without sanitizers";
#endif
    GuardedSurface grey(300, 40, 16), mono(300, 40, 8);
    auto print = [](const GuardedSurface& surface) {
        HFONT font = MakeFont(20);
        ScopedDC dc(surface.get());
        HGDIOBJ old = SelectObject(dc.get(), font);
        SetTextColor(dc.get(), RGB(255, 255, 40));
        SetBkMode(dc.get(), TRANSPARENT);
        const char text[] = "Fps - 060 \xE7\xE2\xE5\xE7\xE4: 1001";
        EXPECT_TRUE(TextOutA(dc.get(), 10, 5, text, static_cast<int>(sizeof(text) - 1)));
        SelectObject(dc.get(), old);
        DeleteObject(font);
    };
    print(grey);
    print(mono);
    const long before = CountedAllocations();
    for (int i = 0; i < 5; ++i) {
        print(grey);
        print(mono);
    }
    EXPECT_EQ(CountedAllocations() - before, 0);
}

TEST_F(Gdi32Test, NoContextOverNoSurface)
{
    EXPECT_EQ(platform_gdi32::CreateSurfaceDC(nullptr), nullptr);
}

// Text at and past every edge, grey and monochrome, in both modes, writes only the surface's
// own pixels.
TEST_F(Gdi32Test, TextNeverWritesOutsideTheSurface)
{
    const struct {
        int x, y;
    } positions[] = {{-7, 2},           {22, -3},     {-5, -9},
                     {25, 4},           {3, 8},       {28, 10},
                     {-60, 0},          {0, 11},      {INT_MIN, INT_MIN},
                     {INT_MAX - 5, 0},  {0, INT_MAX}, {-10, INT_MIN + 3},
                     {INT_MAX, INT_MAX}};
    const std::string text = "Jg\xE6W 0\xD9";
    for (const int bits : {8, 16, 32})
        for (const DWORD quality :
             {static_cast<DWORD>(DEFAULT_QUALITY), static_cast<DWORD>(NONANTIALIASED_QUALITY)})
            for (const int mode : {OPAQUE, TRANSPARENT})
                for (const auto& at : positions) {
                    GuardedSurface surface(30, 12, bits);
                    surface.Fill(3);
                    HFONT font = MakeFont(40, quality);
                    {
                        ScopedDC dc(surface.get());
                        SelectObject(dc.get(), font);
                        SetBkMode(dc.get(), mode);
                        SetTextColor(dc.get(), RGB(255, 255, 40));
                        EXPECT_TRUE(TextOutA(dc.get(), at.x, at.y, text.data(),
                                             static_cast<int>(text.size())));
                    }
                    DeleteObject(font);
                    EXPECT_EQ(surface.DamagedGuard(), "")
                        << bits << " bits, quality " << quality << ", mode " << mode << ", at ("
                        << at.x << ", " << at.y << ")";
                }
}

}  // namespace
