// The main loop: one message per pass, the activity gate, Escape, the quit flag, F12 and
// lost surfaces, driven through WinMain with a scripted scene.
#include "app/pointer.h"
#include "app/shell.h"
#include "display/display.h"
#include "hooked/hooked_fixture.h"
#include "hooked/stand_in_dinput.h"
#include "input/joystick.h"
#include "sound/sound_bank.h"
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
    EXPECT_FALSE(std::filesystem::exists("screen.bmp"))
        << "Escape and F12 in one pass: no screenshot";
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
    EXPECT_EQ(ScreenshotFirstPixel(file), 3)
        << "the last file holds the last frame saved (frame 3)";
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
    EXPECT_EQ(GetFile("screen.bmp").size(), 54u + 800 * 600 * 2)
        << "the active pass saved its frame";
    HANDLE file = CreateFileA("other.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE)
        << "the armed failure is still waiting: no file was opened while minimised";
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

TEST_F(MainLoopTest, DoubleClicksReachTheGameThroughWinMainsClass)
{
    EXPECT_EQ(Run([](int frame) {
                  if (frame == 1) {
                      platform_testing::PushMouseMotion(100, 100);
                      for (int clicks : {1, 2})
                          for (int button : {1, 3}) {
                              platform_testing::PushMouseButton(button, true, clicks);
                              platform_testing::PushMouseButton(button, false, clicks);
                          }
                  }
                  if (frame == 12) bQuit = true;
              }),
              0);
    EXPECT_TRUE(bLeftDblClick) << "the second press is WM_LBUTTONDBLCLK: the class has CS_DBLCLKS";
    EXPECT_TRUE(bRightDblClick);
}

TEST_F(MainLoopTest, TheTimerIsDueEverySecond)
{
    platform_testing::SetClock(50000);
    std::vector<bool> due;
    WPARAM id = 0;
    EXPECT_EQ(Run([&](int frame) {
                  if (frame != 1) return;
                  MSG msg;
                  for (DWORD at : {50999u, 51000u}) {
                      platform_testing::SetClock(at);
                      due.push_back(PeekMessageA(&msg, hMainWnd, WM_TIMER, WM_TIMER, PM_REMOVE) !=
                                    FALSE);
                      if (due.back()) id = msg.wParam;
                  }
                  bQuit = true;
              }),
              0);
    EXPECT_EQ(due, (std::vector<bool>{false, true})) << "set at 50000 ms with a period of 1000 ms";
    EXPECT_EQ(id, 1u);
}

TEST_F(MainLoopTest, TheWindowIsMadeAtTheStartSizeOfTheScreen)
{
    EXPECT_EQ(Run([](int frame) {
                  // Closing the display gives the window back its own size (and ends the loop).
                  if (frame == 1) ReleaseDirectDraw();
              }),
              0);
    int width = 0, height = 0;
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

// Stand-ins for the sound and input objects that note, when they are released, which of the
// layer's devices are still held; each releases the real object it took the place of.
struct ReleaseWitness {
    int releases = 0;
    bool displayHeld = false, soundHeld = false, inputHeld = false;
    void Note()
    {
        ++releases;
        displayHeld = pDirectDraw != nullptr;
        soundHeld = pDirectSound != nullptr;
        inputHeld = pDirectInput != nullptr;
    }
};

struct WitnessSound : IDirectSound {
    ReleaseWitness witness;
    IDirectSound* real = nullptr;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        witness.Note();
        if (real) real->Release();
        real = nullptr;
        return 0;
    }
    HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC, LPDIRECTSOUNDBUFFER*,
                                                IUnknown*) override
    {
        return DSERR_GENERIC;
    }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS) override { return DSERR_GENERIC; }
    HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER,
                                                   LPDIRECTSOUNDBUFFER*) override
    {
        return DSERR_GENERIC;
    }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE Compact() override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD) override { return DSERR_GENERIC; }
    HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE Initialize(const GUID*) override { return DSERR_ALREADYINITIALIZED; }
};

struct WitnessInput : StandInDirectInput {
    ReleaseWitness witness;
    IDirectInput7A* real = nullptr;
    ULONG STDMETHODCALLTYPE Release() override
    {
        witness.Note();
        if (real) real->Release();
        real = nullptr;
        return 0;
    }
    HRESULT STDMETHODCALLTYPE CreateDeviceEx(REFGUID, REFIID, LPVOID*, LPUNKNOWN) override
    {
        return DIERR_GENERIC;
    }
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA, LPVOID, DWORD) override
    {
        return DI_OK;
    }
};

TEST_F(MainLoopTest, TheEndReleasesDisplayThenSoundThenInput)
{
    WitnessSound sound;
    WitnessInput input;
    EXPECT_EQ(Run([&](int frame) {
                  if (frame != 1) return;
                  sound.real = pDirectSound;
                  input.real = pDirectInput;
                  pDirectSound = &sound;
                  pDirectInput = &input;
                  bQuit = true;
              }),
              0);
    EXPECT_EQ(sound.witness.releases, 1);
    EXPECT_FALSE(sound.witness.displayHeld) << "the display goes first";
    EXPECT_TRUE(sound.witness.inputHeld) << "the input goes after the sound";
    EXPECT_EQ(input.witness.releases, 1);
    EXPECT_FALSE(input.witness.displayHeld);
    EXPECT_FALSE(input.witness.soundHeld);
}

}  // namespace
