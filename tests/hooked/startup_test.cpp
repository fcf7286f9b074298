// Start-up in WinMain: the order of its steps and what each failure leads to.
#include "app/shell.h"
#include "display/display.h"
#include "input/joystick.h"
#include "sound/sound_bank.h"
#include "hooked/hooked_fixture.h"
#include "support/test_scene.h"

namespace {

using StartupTest = HookedTest;

TEST_F(StartupTest, WindowFailuresEndQuietly)
{
    for (const char* call : {"RegisterClassA", "CreateWindowExA"}) {
        SCOPED_TRACE(call);
        platform_testing::Reset();
        ResetLayerState();
        platform_testing::FailCall(call, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(RunWinMain(), 0);
        EXPECT_TRUE(platform_testing::MessageBoxes().empty()) << "nothing is shown";
        EXPECT_EQ(hMainWnd, nullptr);
        EXPECT_EQ(test_scene::initSceneCalls, 0);
        EXPECT_EQ(pDirectDraw, nullptr);
        UnregisterClassA("game", GetModuleHandleA(nullptr));
    }
}

TEST_F(StartupTest, DisplayStepFailuresShowTheStepThenInitDirectDraw)
{
    const struct {
        const char* call;
        int skip;
        int surfaceMemory;
        const char* step;
    } cases[] = {
        {"DirectDrawCreateEx", 0, 3, "DirectDrawCreate"},
        {"IDirectDraw7::SetCooperativeLevel", 0, 3, "SetCooperativeLevel"},
        {"IDirectDraw7::SetDisplayMode", 0, 3, "SetDisplayMode"},
        {"IDirectDraw7::CreateSurface", 0, 3, "CreateMainSurfaces"},              // primary
        {"IDirectDrawSurface7::GetAttachedSurface", 0, 3, "CreateMainSurfaces"},  // back buffer
        {"IDirectDraw7::CreateSurface", 1, 1, "CreateMainSurfaces"},              // work surface
        {"IDirectDraw7::CreateSurface", 2, 1, "CreateMainSurfaces"},              // probe surface
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " after " << c.skip);
        platform_testing::Reset();
        ResetLayerState();
        SurfaceMemory = c.surfaceMemory;
        platform_testing::FailCall(c.call, DDERR_GENERIC, c.skip);
        EXPECT_EQ(RunWinMain(), 0);
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{FatalText(c.step), FatalText("InitDirectDraw")}));
        for (const auto& box : platform_testing::MessageBoxes()) {
            EXPECT_EQ(box.caption, "Vantor");
            EXPECT_EQ(box.type, MB_OK);
            EXPECT_EQ(box.owner, hMainWnd);
            EXPECT_FALSE(box.ownerVisible);
        }
        EXPECT_FALSE(IsWindow(hMainWnd)) << "the first fatal error destroyed the window";
        EXPECT_EQ(pDirectDraw, nullptr) << "the display was released";
        EXPECT_EQ(pPrimary, nullptr);
        EXPECT_EQ(test_scene::initSceneCalls, 0);
        UnregisterClassA("game", GetModuleHandleA(nullptr));
    }
}

TEST_F(StartupTest, SceneStartsOnTheOpenDisplay)
{
    bool sawDisplay = false;
    test_scene::onInitScene = [&] {
        sawDisplay = ScreenWidth == 800 && ScreenHeight == 600 && ScreenBits == 16 && pDirectDraw &&
                     pPrimary && pBackBuffer && pWorkSurface && pProbeSurface && !pPalette &&
                     bActive && ColorKey == 0xF81F;
        EXPECT_EQ(GetWindowLongA(hMainWnd, GWL_STYLE) & (WS_POPUP | WS_VISIBLE),
                  WS_POPUP | WS_VISIBLE);
        EXPECT_EQ(reinterpret_cast<HINSTANCE>(
                      static_cast<intptr_t>(GetWindowLongA(hMainWnd, GWL_HINSTANCE))),
                  GetModuleHandleA(nullptr));
    };
    test_scene::onRunFrame = [] { bQuit = true; };
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_TRUE(sawDisplay) << "InitScene runs once the 800x600x16 display and its surfaces exist";
    EXPECT_EQ(test_scene::initSceneCalls, 1);
    EXPECT_TRUE(platform_testing::MessageBoxes().empty());
}

TEST_F(StartupTest, EightBitsWithoutPaletteFileIsFatal)
{
    ASSERT_NE(OpenGameWindow(), nullptr);
    ScreenWidth = 800;
    ScreenHeight = 600;
    EXPECT_FALSE(InitDirectDraw(hMainWnd, 8));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{FatalText("CreateDirectDrawPalette")});
    EXPECT_EQ(pDirectDraw, nullptr);
    EXPECT_FALSE(IsWindow(hMainWnd));
}

TEST_F(StartupTest, FailedPaletteCreationIsFatal)
{
    std::vector<unsigned char> palette(1078, 0x40);
    PutFile("data\\palette.bmp", palette);
    ASSERT_NE(OpenGameWindow(), nullptr);
    ScreenWidth = 800;
    ScreenHeight = 600;
    platform_testing::FailCall("IDirectDraw7::CreatePalette", DDERR_GENERIC);
    EXPECT_FALSE(InitDirectDraw(hMainWnd, 8));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{FatalText("CreateDirectDrawPalette")});
    EXPECT_EQ(PaletteEntries[3].peRed, 0x40) << "the entries keep the colours read from the file";
}

TEST_F(StartupTest, FatalErrorReleasesHidesReportsAndDestroys)
{
    bool quit = false, destroyed = false, released = false;
    test_scene::onInitScene = [&] {
        FatalError(hMainWnd, "SoundBuffer[n]->Lock");
        released = pDirectDraw == nullptr && pDirectSound == nullptr && pDirectInput == nullptr;
        destroyed = !IsWindow(hMainWnd);
        MSG msg;
        quit = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    };
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_TRUE(released);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(quit) << "destroying the window posted WM_QUIT";
    EXPECT_EQ(test_scene::frames, 0);
    ASSERT_EQ(platform_testing::MessageBoxes().size(), 1u);
    const auto& box = platform_testing::MessageBoxes()[0];
    EXPECT_EQ(box.text, FatalText("SoundBuffer[n]->Lock"));
    EXPECT_EQ(box.caption, "Vantor");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, hMainWnd);
    EXPECT_FALSE(box.ownerVisible) << "the window is hidden before the box is shown";
}

TEST_F(StartupTest, FatalErrorCutsALongNameToFitTheText)
{
    const struct {
        size_t nameLength;
        size_t shownLength;
    } cases[] = {{227, 227}, {228, 227}, {1000, 227}, {0, 0}};
    for (const auto& c : cases) {
        platform_testing::Reset();
        FatalError(nullptr, std::string(c.nameLength, 'x').c_str());
        ASSERT_EQ(platform_testing::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform_testing::MessageBoxes()[0].text,
                  FatalText(std::string(c.shownLength, 'x')))
            << "a name of " << c.nameLength << " characters";
        EXPECT_LE(platform_testing::MessageBoxes()[0].text.size(), 255u);
    }
}

}  // namespace
