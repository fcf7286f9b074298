// The display under faults: lost surfaces, minimising, a spent video-memory budget.
#include "app/shell.h"
#include "display/display.h"
#include "hooked/hooked_fixture.h"
#include "support/bmp_fixture.h"

#include <filesystem>

namespace {

class DisplayFaultTest : public HookedTest {
protected:
    void SetUp() override
    {
        HookedTest::SetUp();
        ASSERT_TRUE(OpenDisplay(16));
    }
};

TEST_F(DisplayFaultTest, RestoreLooksAtTheWorkSurfaceOnlyWhenThePrimaryWasLost)
{
    const struct {
        bool primaryLost, workLost;
        bool primaryAfter, workAfter;  // still lost afterwards
    } cases[] = {
        {true, true, false, false},
        {true, false, false, false},
        {false, true, false, true},  // only the work surface: nothing is restored
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        if (c.primaryLost) platform_testing::LoseSurface(pPrimary);
        if (c.workLost) platform_testing::LoseSurface(pWorkSurface);
        EXPECT_TRUE(RestoreSurfaces());
        EXPECT_EQ(pPrimary->IsLost() != DD_OK, c.primaryAfter)
            << "primary lost " << c.primaryLost << ", work lost " << c.workLost;
        EXPECT_EQ(pWorkSurface->IsLost() != DD_OK, c.workAfter)
            << "primary lost " << c.primaryLost << ", work lost " << c.workLost;
        pWorkSurface->Restore();
    }
}

TEST_F(DisplayFaultTest, AFailedRestoreIsIgnored)
{
    platform_testing::LoseSurface(pPrimary);
    platform_testing::FailCall("IDirectDrawSurface7::Restore", DDERR_GENERIC);
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pPrimary->IsLost(), DDERR_SURFACELOST);
    ShowFrame();  // a copy onto a lost surface simply does not appear
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pPrimary->IsLost(), DD_OK);
}

// The program takes the messages of an activation change, one a pass of its loop.
void PumpActivation()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) &&
           (msg.message == WM_ACTIVATEAPP || msg.message == WM_NCACTIVATE ||
            msg.message == WM_ACTIVATE || msg.message == WM_SETFOCUS ||
            msg.message == WM_KILLFOCUS))
        EXPECT_FALSE(PumpMessage());
}

TEST_F(DisplayFaultTest, MinimisingLosesTheDisplayUntilRestored)
{
    platform_testing::PushMinimized(true);
    PumpActivation();
    EXPECT_FALSE(bActive);
    EXPECT_EQ(pPrimary->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(pWorkSurface->IsLost(), DDERR_SURFACELOST)
        << "the work surface lives in video memory";
    EXPECT_EQ(pProbeSurface->IsLost(), DDERR_SURFACELOST);
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pPrimary->IsLost(), DDERR_SURFACELOST) << "nothing comes back while minimised";

    platform_testing::PushMinimized(false);
    PumpActivation();
    EXPECT_TRUE(bActive);
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pPrimary->IsLost(), DD_OK);
    EXPECT_EQ(pWorkSurface->IsLost(), DD_OK);
    EXPECT_EQ(pProbeSurface->IsLost(), DD_OK);
}

// The star sheet's case: an image in video memory is lost with the display while the window is
// minimised and comes back with its pixels once the window is restored.
TEST_F(DisplayFaultTest, AMinimiseLosesNoImage)
{
    PutFile("data/star.bmp", bmp_fixture::Bytes("f24.bmp"));
    LPDIRECTDRAWSURFACE7 image = LoadBitmapSurface("data\\star.bmp");
    ASSERT_NE(image, nullptr);
    DDSCAPS2 caps = {};
    image->GetCaps(&caps);
    ASSERT_TRUE(caps.dwCaps & DDSCAPS_VIDEOMEMORY);
    const auto picture = bmp_fixture::ExpectedPicture();
    ASSERT_EQ(bmp_fixture::Pixels(image, bmp_fixture::Width, bmp_fixture::Height), picture);
    ASSERT_TRUE(ClearSurface(image));  // what a surface that lost its memory may come back with

    platform_testing::PushMinimized(true);
    PumpMessage();
    ASSERT_EQ(image->IsLost(), DDERR_SURFACELOST);
    platform_testing::PushMinimized(false);
    PumpMessage();
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(image->IsLost(), DD_OK);
    EXPECT_EQ(bmp_fixture::Pixels(image, bmp_fixture::Width, bmp_fixture::Height), picture);
    image->Release();
}

// Each lost image is restored and reloaded from its file; what cannot be restored or reloaded
// stays as it is, and the others still come back.
TEST_F(DisplayFaultTest, RestoreReloadsEveryLostImageItCan)
{
    const auto f24 = bmp_fixture::Bytes("f24.bmp");
    // 1 x 1, 24 bits: a file of another size than the image once loaded from that name.
    const std::vector<unsigned char> tiny = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                             0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0,
                                             0,   0,   0,  0, 4, 0, 0, 0, 0, 0, 0,  0, 0, 0,  0,
                                             0,   0,   0,  0, 0, 0, 0, 0, 0, 9, 9,  9, 0};
    enum Then { Kept, Removed, Resized, RestoreFails, NoFile };
    const struct {
        const char* what;
        Then then;
        bool lostAfter, reloaded;
    } cases[] = {
        {"whose Restore fails", RestoreFails, true, false},  // first: the first Restore fails
        {"whose file is kept", Kept, false, true},
        {"whose file is gone", Removed, false, false},
        {"whose file now holds another size", Resized, false, false},
        {"stored by game code, with no file", NoFile, false, false},
        {"whose file is kept, after the others", Kept, false, true},
    };
    const int count = sizeof(cases) / sizeof(cases[0]);
    LPDIRECTDRAWSURFACE7 images[count];
    for (int i = 0; i < count; ++i) {
        const std::string name = "data\\image" + std::to_string(i) + ".bmp";
        PutFile(name, f24);
        images[i] = LoadBitmapSurface(name.c_str());
        ASSERT_NE(images[i], nullptr) << cases[i].what;
        if (cases[i].then == NoFile) ImageFileNames[i][0] = '\0';
        ASSERT_TRUE(ClearSurface(images[i]));
        platform_testing::LoseSurface(images[i]);
        if (cases[i].then == Removed)
            std::filesystem::remove("data/image" + std::to_string(i) + ".bmp");
        if (cases[i].then == Resized) PutFile(name, tiny);
    }
    ASSERT_EQ(ImageSurfaceCount, count);
    platform_testing::FailCall("IDirectDrawSurface7::Restore", DDERR_GENERIC);

    EXPECT_TRUE(RestoreSurfaces());
    const auto picture = bmp_fixture::ExpectedPicture();
    const std::vector<DWORD> blank(picture.size(), 0);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(images[i]->IsLost() != DD_OK, cases[i].lostAfter);
        if (cases[i].lostAfter) continue;
        EXPECT_EQ(bmp_fixture::Pixels(images[i], bmp_fixture::Width, bmp_fixture::Height),
                  cases[i].reloaded ? picture : blank);
    }
    EXPECT_TRUE(RestoreSurfaces()) << "the next pass";
    EXPECT_EQ(images[0]->IsLost(), DD_OK) << "a failed Restore is tried again on the next pass";
    EXPECT_EQ(bmp_fixture::Pixels(images[0], bmp_fixture::Width, bmp_fixture::Height), picture);
    for (LPDIRECTDRAWSURFACE7 image : images) image->Release();
}

// An 800 x 600 BMP of 24 bits, all black.
std::vector<unsigned char> ScreenSizedBitmap()
{
    const uint32_t rows = 800 * 3 * 600, size = 54 + rows;
    std::vector<unsigned char> f(size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, 800);
    put32(22, 600);
    f[26] = 1, f[28] = 24;
    return f;
}

// The image table keeps no image alive: with video memory for one 800 x 600 surface, a released
// image of that size gives its memory back for the next surface.
TEST_F(DisplayFaultTest, AReleasedImageGivesBackItsVideoMemory)
{
    PutFile("data/big.bmp", ScreenSizedBitmap());
    SurfaceMemory = 2;
    platform_testing::SetVideoMemoryFree(800 * 600 * 2);
    LPDIRECTDRAWSURFACE7 image = LoadBitmapSurface("data\\big.bmp");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(ImageSurfaces[0], image);
    EXPECT_EQ(platform_testing::VideoMemoryFree(), 0u);
    EXPECT_EQ(image->Release(), 0u) << "the caller's reference was the last";
    EXPECT_EQ(ImageSurfaces[0], nullptr);
    EXPECT_EQ(platform_testing::VideoMemoryFree(), 800u * 600 * 2);
    LPDIRECTDRAWSURFACE7 next = CreateOffscreenSurface(800, 600);
    ASSERT_NE(next, nullptr) << "the image's memory came back";
    next->Release();
}

// A surface that keeps no private data cannot tell the table of its end: its image loads all
// the same and stays out of the table.
TEST_F(DisplayFaultTest, AnImageWhoseSurfaceKeepsNoDataIsNotRecorded)
{
    PutFile("data/f.bmp", bmp_fixture::Bytes("f24.bmp"));
    platform_testing::FailCall("IDirectDrawSurface7::SetPrivateData", DDERR_OUTOFMEMORY);
    LPDIRECTDRAWSURFACE7 image = LoadBitmapSurface("data\\f.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(bmp_fixture::Pixels(image, bmp_fixture::Width, bmp_fixture::Height),
              bmp_fixture::ExpectedPicture());
    EXPECT_EQ(ImageSurfaceCount, 0);
    EXPECT_EQ(ImageSurfaces[0], nullptr);
    LPDIRECTDRAWSURFACE7 recorded = LoadBitmapSurface("data\\f.bmp");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(ImageSurfaces[0], recorded) << "the next image is recorded";
    EXPECT_EQ(image->Release(), 0u);
    EXPECT_EQ(ImageSurfaces[0], recorded);
    EXPECT_EQ(recorded->Release(), 0u);
}

// A lost probe surface comes back whatever the primary's state; MakeColor works on.
TEST_F(DisplayFaultTest, RestoreBringsBackTheProbeSurface)
{
    platform_testing::LoseSurface(pProbeSurface);
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pProbeSurface->IsLost(), DD_OK);
    EXPECT_EQ(pPrimary->IsLost(), DD_OK);
    EXPECT_EQ(MakeColor(255, 0, 255), 0xF81Fu);
}

TEST_F(DisplayFaultTest, SpentVideoMemoryBudget)
{
    platform_testing::SetVideoMemoryFree(100);
    const struct {
        int memory;
        bool made;
        DWORD where;
    } cases[] = {{2, false, 0}, {3, true, DDSCAPS_SYSTEMMEMORY}, {1, true, DDSCAPS_SYSTEMMEMORY}};
    for (const auto& c : cases) {
        SurfaceMemory = c.memory;
        LPDIRECTDRAWSURFACE7 surface = CreateOffscreenSurface(64, 64);
        ASSERT_EQ(surface != nullptr, c.made) << "SurfaceMemory " << c.memory;
        if (!surface) continue;
        DDSCAPS2 caps = {};
        surface->GetCaps(&caps);
        EXPECT_EQ(caps.dwCaps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY), c.where)
            << "SurfaceMemory " << c.memory;
        surface->Release();
    }
    EXPECT_EQ(platform_testing::VideoMemoryFree(), 100u)
        << "failed attempts take nothing from the budget";
}

TEST_F(DisplayFaultTest, ReleasingTheDisplayGivesBackItsVideoMemory)
{
    const size_t whileOpen = platform_testing::VideoMemoryFree();
    ReleaseDirectDraw();
    EXPECT_GE(platform_testing::VideoMemoryFree(), whileOpen + 800 * 600 * 2 * 3)
        << "primary, back buffer and work surface returned";
}

}  // namespace
