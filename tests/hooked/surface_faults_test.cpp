// Surface memory, colours, drawing and images under faults: lost surfaces and failed restores,
// padded rows, a failed GetDC, Lock or SetColorKey.
#include "app/shell.h"
#include "display/display.h"
#include "hooked/hooked_fixture.h"
#include "support/bmp_fixture.h"

#include <cstring>

namespace {

using platform_testing::FailCall;
using platform_testing::LoseSurface;

class SurfaceFaultTest : public HookedTest {
protected:
    void Open(int bits = 16)
    {
        CopyDataFile("palette.bmp");
        ASSERT_TRUE(OpenDisplay(bits));
    }
    void TearDown() override
    {
        for (auto* s : loaded_) s->Release();
        HookedTest::TearDown();
    }
    LPDIRECTDRAWSURFACE7 Load(const char* fixture)
    {
        PutFile("data/image.bmp", bmp_fixture::Bytes(fixture));
        LPDIRECTDRAWSURFACE7 s = LoadBitmapSurface("data\\image.bmp");
        if (s) loaded_.push_back(s);
        return s;
    }
    static bool Lost(LPDIRECTDRAWSURFACE7 s) { return s->IsLost() == DDERR_SURFACELOST; }
    std::vector<LPDIRECTDRAWSURFACE7> loaded_;
};

TEST_F(SurfaceFaultTest, LockSurfaceRestoresALostSurface)
{
    Open();
    LoseSurface(pWorkSurface);
    void* p = LockSurface(pWorkSurface);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pWorkSurface->Unlock(nullptr), DD_OK) << "it was left locked";
    EXPECT_FALSE(Lost(pWorkSurface));
}

TEST_F(SurfaceFaultTest, LockSurfaceGivesUpWhenRestoreFails)
{
    Open();
    LoseSurface(pWorkSurface);
    // Only the next Restore fails: a second attempt would succeed and lock.
    FailCall("IDirectDrawSurface7::Restore", DDERR_GENERIC);
    EXPECT_EQ(LockSurface(pWorkSurface), nullptr);
    EXPECT_TRUE(Lost(pWorkSurface)) << "restored by a second attempt";
    EXPECT_EQ(pWorkSurface->Unlock(nullptr), DDERR_NOTLOCKED);
}

TEST_F(SurfaceFaultTest, OnlyLockSurfaceRestores)
{
    Open();
    LoseSurface(pWorkSurface);
    int pitch = -7, height = -7;
    EXPECT_FALSE(GetSurfacePitch(&pitch, &height, pWorkSurface));
    EXPECT_EQ(pitch, -7);
    EXPECT_EQ(height, -7);
    EXPECT_FALSE(ClearSurface(pWorkSurface));
    EXPECT_EQ(ReadPixel(10, 10), 0u);
    EXPECT_TRUE(Lost(pWorkSurface));
}

class PaddedRowsTest : public SurfaceFaultTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaddedRowsTest, PitchClearAndReadPixelKeepToTheRows)
{
    const int padding = 6;
    platform_testing::SetRowPadding(padding);
    Open(GetParam());
    const int bytes = GetParam() / 8;
    int pitch = 0, height = 0;
    ASSERT_TRUE(GetSurfacePitch(&pitch, &height, pWorkSurface));
    EXPECT_EQ(pitch, 800 * bytes + padding);
    EXPECT_EQ(height, 600);

    BYTE* p = static_cast<BYTE*>(LockSurface(pWorkSurface));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xA5, static_cast<size_t>(pitch) * height);
    pWorkSurface->Unlock(nullptr);
    ASSERT_TRUE(ClearSurface(pWorkSurface));
    p = static_cast<BYTE*>(LockSurface(pWorkSurface));
    ASSERT_NE(p, nullptr);
    size_t nonZero = 0;
    for (size_t i = 0; i < static_cast<size_t>(pitch) * height; ++i) nonZero += p[i] != 0;
    EXPECT_EQ(nonZero, 0u) << "the padding of every row is cleared too";

    // A value at the start and the end of each of a few rows, read back row by row.
    const int rows[] = {0, 1, 2, 299, 598, 599};
    for (DWORD i = 0; i < 6; ++i) {
        const DWORD first = 2 * i + 1, last = 2 * i + 2;
        std::memcpy(p + rows[i] * pitch, &first, bytes);
        std::memcpy(p + rows[i] * pitch + 799 * bytes, &last, bytes);
    }
    pWorkSurface->Unlock(nullptr);
    for (DWORD i = 0; i < 6; ++i) {
        EXPECT_EQ(ReadPixel(0, rows[i]), 2 * i + 1) << "row " << rows[i];
        EXPECT_EQ(ReadPixel(799, rows[i]), 2 * i + 2) << "row " << rows[i];
        EXPECT_EQ(ReadPixel(1, rows[i]), 0u) << "row " << rows[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, PaddedRowsTest, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bits";
                         });

TEST_F(SurfaceFaultTest, ASurfaceLostBetweenFramesDrawsNothingUntilRestored)
{
    Open();
    LPDIRECTDRAWSURFACE7 sprite = Load("f24.bmp");
    ASSERT_NE(sprite, nullptr);
    const DWORD colour = MakeColor(10, 200, 30);
    FillRect(0, 0, 800, 600, colour);
    ShowFrame();

    LoseSurface(pPrimary);
    LoseSurface(pWorkSurface);
    FillRect(0, 0, 800, 600, 0);
    DrawSprite(100, 100, 0, 0, bmp_fixture::Width, bmp_fixture::Height, sprite);
    DrawImage(200, 100, 0, 0, bmp_fixture::Width, bmp_fixture::Height, sprite);
    PrintText(60, 30, 20, 0x0028FFFF, "Fps - 60");
    ShowFrame();
    EXPECT_EQ(ReadPixel(100, 100), 0u) << "a lost work surface cannot be read";

    ASSERT_TRUE(RestoreSurfaces());
    EXPECT_FALSE(Lost(pPrimary));
    EXPECT_FALSE(Lost(pWorkSurface));
    FillRect(0, 0, 800, 600, colour);
    DrawSprite(100, 100, 0, 0, bmp_fixture::Width, bmp_fixture::Height, sprite);
    EXPECT_EQ(ReadPixel(100, 100), bmp_fixture::Expected(bmp_fixture::ColourOf('.')));
    EXPECT_EQ(ReadPixel(99, 100), colour);
}

TEST_F(SurfaceFaultTest, MakeColorUnderFailedCalls)
{
    Open();
    const DWORD magenta = 0xF81F;
    const struct {
        const char* call;
        HRESULT result;
        DWORD colour;
    } cases[] = {
        {"IDirectDrawSurface7::GetDC", DDERR_GENERIC, 0},
        {"IDirectDrawSurface7::Lock", DDERR_GENERIC, 0},
        {"IDirectDrawSurface7::Lock", DDERR_SURFACELOST, magenta},  // restored and locked again
    };
    for (const auto& c : cases) {
        FailCall(c.call, c.result);
        EXPECT_EQ(MakeColor(255, 0, 255), c.colour)
            << c.call << " failing with " << std::hex << c.result;
        EXPECT_EQ(MakeColor(255, 0, 255), magenta) << "after " << c.call;
    }
}

TEST_F(SurfaceFaultTest, PrintTextWithoutADeviceContextDrawsNothing)
{
    Open();
    ASSERT_TRUE(ClearSurface(pWorkSurface));
    FailCall("IDirectDrawSurface7::GetDC", DDERR_GENERIC);
    PrintText(10, 10, 20, 0x00FFFFFF, "WWWW");
    int drawn = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 80; ++x) drawn += ReadPixel(x, y) != 0;
    EXPECT_EQ(drawn, 0);
    PrintText(10, 10, 20, 0x00FFFFFF, "WWWW");
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 80; ++x) drawn += ReadPixel(x, y) != 0;
    EXPECT_GT(drawn, 0) << "the next call draws";
}

TEST_F(SurfaceFaultTest, ImageWithoutADeviceContextIsKeyedButNotDrawn)
{
    Open();
    FailCall("IDirectDrawSurface7::GetDC", DDERR_GENERIC);
    LPDIRECTDRAWSURFACE7 s = Load("f24.bmp");
    ASSERT_NE(s, nullptr);
    DDCOLORKEY key = {};
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, ColorKey);
    EXPECT_EQ(bmp_fixture::Pixels(s, bmp_fixture::Width, bmp_fixture::Height),
              std::vector<DWORD>(bmp_fixture::Width * bmp_fixture::Height, 0u))
        << "a new surface's zeros, no image";
}

TEST_F(SurfaceFaultTest, ImageWhoseKeyFailsIsStillLoaded)
{
    Open();
    FailCall("IDirectDrawSurface7::SetColorKey", DDERR_GENERIC);
    LPDIRECTDRAWSURFACE7 s = Load("f24.bmp");
    ASSERT_NE(s, nullptr);
    DDCOLORKEY key = {};
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
    EXPECT_EQ(bmp_fixture::Pixels(s, bmp_fixture::Width, bmp_fixture::Height),
              bmp_fixture::ExpectedPicture());
    EXPECT_TRUE(SetSurfaceColorKey(s)) << "the key can be set afterwards";
}

}  // namespace
