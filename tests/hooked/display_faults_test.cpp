// The display under faults: lost surfaces, minimising, a spent video-memory budget.
#include "app/shell.h"
#include "display/display.h"
#include "hooked/hooked_fixture.h"

namespace {

class DisplayFaultTest : public HookedTest {
protected:
    void SetUp() override
    {
        HookedTest::SetUp();
        ASSERT_NE(OpenGameWindow(), nullptr);
        ScreenWidth = 800;
        ScreenHeight = 600;
        ASSERT_TRUE(InitDirectDraw(hMainWnd, 16));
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
        EXPECT_EQ(pPrimary->IsLost() != DD_OK, c.primaryAfter) << "primary lost " << c.primaryLost << ", work lost " << c.workLost;
        EXPECT_EQ(pWorkSurface->IsLost() != DD_OK, c.workAfter) << "primary lost " << c.primaryLost << ", work lost " << c.workLost;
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

TEST_F(DisplayFaultTest, MinimisingLosesTheDisplayUntilRestored)
{
    platform_testing::PushMinimized(true);
    EXPECT_FALSE(PumpMessage());
    EXPECT_FALSE(bActive);
    EXPECT_EQ(pPrimary->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(pWorkSurface->IsLost(), DDERR_SURFACELOST) << "the work surface lives in video memory";
    EXPECT_EQ(pProbeSurface->IsLost(), DDERR_SURFACELOST);
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pPrimary->IsLost(), DDERR_SURFACELOST) << "nothing comes back while minimised";

    platform_testing::PushMinimized(false);
    EXPECT_FALSE(PumpMessage());
    EXPECT_TRUE(bActive);
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pPrimary->IsLost(), DD_OK);
    EXPECT_EQ(pWorkSurface->IsLost(), DD_OK);
    EXPECT_EQ(pProbeSurface->IsLost(), DDERR_SURFACELOST) << "the probe surface is never restored here";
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
        EXPECT_EQ(caps.dwCaps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY), c.where) << "SurfaceMemory " << c.memory;
        surface->Release();
    }
    EXPECT_EQ(platform_testing::VideoMemoryFree(), 100u) << "failed attempts take nothing from the budget";
}

TEST_F(DisplayFaultTest, ReleasingTheDisplayGivesBackItsVideoMemory)
{
    const size_t whileOpen = platform_testing::VideoMemoryFree();
    ReleaseDirectDraw();
    EXPECT_GE(platform_testing::VideoMemoryFree(), whileOpen + 800 * 600 * 2 * 3)
        << "primary, back buffer and work surface returned";
}

}  // namespace
