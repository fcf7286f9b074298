// The screenshot writer under faults: a surface that cannot be locked leaves a file of headers
// only, and rows are taken by the surface's pitch when it exceeds the row's bytes (the file as
// written and as an outside reader decodes it).
#include "app/shell.h"
#include "display/display.h"
#include "game/screenshot_reader.h"
#include "hooked/hooked_fixture.h"

#include <cstring>

namespace {

class ScreenshotFaultTest : public HookedTest {
protected:
    void OpenDisplay(int bits)
    {
        ASSERT_NE(OpenGameWindow(), nullptr);
        ScreenWidth = 800;
        ScreenHeight = 600;
        CopyDataFile("palette.bmp");
        ASSERT_TRUE(InitDirectDraw(hMainWnd, bits));
    }
};

TEST_F(ScreenshotFaultTest, ASurfaceThatCannotBeLockedLeavesTheHeadersOnly)
{
    const struct {
        int bits;
        int skip;  // 0: the pitch query's lock fails, 1: the lock for the rows
        size_t headers;
    } cases[] = {{16, 0, 54}, {16, 1, 54}, {8, 0, 1078}, {32, 1, 54}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, lock " << c.skip + 1 << " fails");
        OpenDisplay(c.bits);
        platform_testing::FailCall("IDirectDrawSurface7::Lock", DDERR_SURFACEBUSY, c.skip);
        EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
        const auto file = GetFile("screen.bmp");
        ASSERT_EQ(file.size(), c.headers);
        EXPECT_EQ(file[0], 'B');
        EXPECT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp")) << "the surface is not left locked";
        CloseGameWindow();
    }
}

TEST_F(ScreenshotFaultTest, RowsAreTakenByThePitch)
{
    platform_testing::SetRowPadding(12);
    OpenDisplay(16);
    int pitch = 0, rows = 0;
    ASSERT_TRUE(GetSurfacePitch(&pitch, &rows, pWorkSurface));
    ASSERT_GT(pitch, 800 * 2) << "the hook pads the rows";
    BYTE* p = static_cast<BYTE*>(LockSurface(pWorkSurface));
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const WORD v = static_cast<WORD>(y * 800 + x);
            std::memcpy(p + y * pitch + 2 * x, &v, 2);
        }
    pWorkSurface->Unlock(nullptr);

    ASSERT_TRUE(SaveScreenshot(3, 5, 7, 4, pWorkSurface, "pitch.bmp"));
    const auto file = GetFile("pitch.bmp");
    ASSERT_EQ(file.size(), 54u + 16 * 4);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 7; ++i) {
            const size_t at = 54 + 16 * k + 2 * i;
            EXPECT_EQ(file[at] | file[at + 1] << 8, (8 - k) * 800 + 3 + i) << "file row " << k << ", pixel " << i;
        }
    const screenshot_reader::Decoded d = screenshot_reader::DecodeWithPil("pitch.bmp");
    ASSERT_EQ(d.pixels.size(), 7u * 4 * 3);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 7; ++i) {
            unsigned char rgb[3];
            screenshot_reader::Decode555(static_cast<DWORD>((5 + j) * 800 + 3 + i), rgb);
            const auto at = d.pixels.begin() + 3 * (7 * j + i);
            EXPECT_EQ(screenshot_reader::Bytes(at, at + 3), screenshot_reader::Bytes(rgb, rgb + 3))
                << "row " << j << ", pixel " << i << " as the reader shows it";
        }
}

}  // namespace
