// The main loop: one message per pass, the activity gate, Escape, the quit flag, F12 and
// lost surfaces, driven through WinMain with a scripted scene.
#include "app/pointer.h"
#include "app/shell.h"
#include "display/display.h"
#include "hooked/hooked_fixture.h"
#include "support/test_scene.h"

#include <filesystem>
#include <vector>

namespace {

// Fills the work surface with a colour unique to the frame and shows it.
void DrawNumberedFrame()
{
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = static_cast<DWORD>(test_scene::frames);
    pWorkSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    ShowFrame();
}

// The first pixel of the bottom row of a 16-bit screenshot file.
int ScreenshotFirstPixel(const std::vector<unsigned char>& file)
{
    return file.size() > 56 ? file[54] | file[55] << 8 : -1;
}

class MainLoopTest : public HookedTest {
protected:
    // Runs WinMain; `script` is called at each frame with its number, from 1.
    int Run(std::function<void(int)> script)
    {
        test_scene::onRunFrame = [script] {
            DrawNumberedFrame();
            script(test_scene::frames);
        };
        return RunWinMain();
    }
};

TEST_F(MainLoopTest, OneMessagePerPassWithAFrameBetween)
{
    std::vector<DWORD> seen;
    EXPECT_EQ(Run([&](int frame) {
                  if (frame == 1)
                      for (WPARAM ch : {'a', 'b', 'c'}) PostMessageA(hMainWnd, WM_CHAR, ch, 0);
                  seen.push_back(LastChar);
                  if (frame == 5) bQuit = true;
              }),
              0);
    EXPECT_EQ(seen, (std::vector<DWORD>{0, 'a', 'b', 'c', 'c'}));
}

TEST_F(MainLoopTest, QuitFlagEndsAfterTheFrameIsShown)
{
    EXPECT_EQ(Run([](int frame) {
                  if (frame == 2) bQuit = true;
              }),
              0);
    EXPECT_EQ(test_scene::frames, 2);
    EXPECT_FALSE(IsWindow(hMainWnd));
    EXPECT_EQ(pDirectDraw, nullptr);
    EXPECT_TRUE(platform_testing::MessageBoxes().empty());
}

TEST_F(MainLoopTest, EscapeDestroysOnceAndNoScreenshotIsTakenInThatPass)
{
    EXPECT_EQ(Run([](int frame) {
                  if (frame == 3) {
                      platform_testing::HoldKey(VK_ESCAPE, true);
                      platform_testing::HoldKey(VK_F12, true);
                  }
              }),
              0);
    EXPECT_EQ(test_scene::frames, 3) << "later passes draw nothing once the window is gone";
    EXPECT_FALSE(std::filesystem::exists("screen.bmp")) << "Escape and F12 in one pass: no screenshot";
}

TEST_F(MainLoopTest, F12HeldRewritesTheScreenshotEachFrame)
{
    EXPECT_EQ(Run([](int frame) {
                  if (frame == 2) platform_testing::HoldKey(VK_F12, true);
                  if (frame == 4) {
                      platform_testing::HoldKey(VK_F12, false);
                      bQuit = true;
                  }
              }),
              0);
    auto file = GetFile("screen.bmp");
    ASSERT_EQ(file.size(), 54u + 800 * 600 * 2);
    EXPECT_EQ(ScreenshotFirstPixel(file), 3) << "the last file holds the last frame saved (frame 3)";
}

TEST_F(MainLoopTest, NothingIsDrawnWhileMinimised)
{
    std::vector<int> charAtFrame;
    EXPECT_EQ(Run([&](int frame) {
                  charAtFrame.push_back(static_cast<int>(LastChar));
                  if (frame == 1) {
                      PostMessageA(hMainWnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
                      PostMessageA(hMainWnd, WM_CHAR, 'x', 0);
                      PostMessageA(hMainWnd, WM_CHAR, 'y', 0);
                      PostMessageA(hMainWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
                  }
                  if (frame == 2) bQuit = true;
              }),
              0);
    EXPECT_EQ(charAtFrame, (std::vector<int>{0, 'y'}))
        << "passes 2 to 4 run while minimised and draw nothing; pass 5 restores and draws";
}

TEST_F(MainLoopTest, F12IsNotLookedAtWhileMinimised)
{
    EXPECT_EQ(Run([](int frame) {
                  if (frame != 1) return;
                  platform_testing::HoldKey(VK_F12, true);
                  // The screenshot after this frame opens the file once; a second open fails.
                  platform_testing::FailCall("CreateFileA", ERROR_ACCESS_DENIED, 1);
                  PostMessageA(hMainWnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
                  PostMessageA(hMainWnd, WM_USER, 0, 0);
                  PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
              }),
              0);
    EXPECT_EQ(test_scene::frames, 1);
    EXPECT_EQ(GetFile("screen.bmp").size(), 54u + 800 * 600 * 2) << "the active pass saved its frame";
    HANDLE file = CreateFileA("other.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE) << "the armed failure is still waiting: no file was opened while minimised";
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

TEST_F(MainLoopTest, CloseRequestEndsLikeEscape)
{
    EXPECT_EQ(Run([](int frame) {
                  if (frame == 2) platform_testing::PushCloseRequest();
              }),
              0);
    EXPECT_EQ(test_scene::frames, 2);
    EXPECT_FALSE(IsWindow(hMainWnd));
    EXPECT_EQ(pDirectDraw, nullptr);
}

TEST_F(MainLoopTest, RestoreSurfacesFalseEndsTheLoopAtOnce)
{
    EXPECT_EQ(Run([](int frame) {
                  if (frame == 2) ReleaseDirectDraw();
              }),
              0);
    EXPECT_EQ(test_scene::frames, 2);
    EXPECT_TRUE(IsWindow(hMainWnd)) << "WinMain returns without destroying the window";
}

}  // namespace
