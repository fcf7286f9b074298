// The sound bank's failures: no audio device at start-up, files that cannot be opened or
// mapped, formats DirectSound refuses, failed buffer creation, lock and status calls, and a
// reader that cannot be allocated; each with its fatal report, or none.
#include "app/shell.h"
#include "display/display.h"
#include "game/sound_wav.h"
#include "hooked/hooked_fixture.h"
#include "sound/sound_bank.h"
#include "support/test_scene.h"

#include <cstdlib>
#include <new>

namespace {

// The next nothrow allocation fails when this is set; the others go to the usual allocator.
bool g_failNothrowNew = false;

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_failNothrowNew) {
        g_failNothrowNew = false;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

class SoundFaultTest : public HookedTest {
protected:
    void OpenBank()
    {
        ASSERT_NE(OpenGameWindow(), nullptr);
        ASSERT_TRUE(InitDirectSound(hMainWnd));
    }
    // After a fatal load failure: one box with the step, the bank and the window gone.
    void ExpectFatal(const std::string& step)
    {
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{FatalText(step)});
        EXPECT_FALSE(IsWindow(hMainWnd));
        EXPECT_EQ(pDirectSound, nullptr);
        EXPECT_EQ(pWave, nullptr);
        for (int n = 0; n < MaxSounds; ++n) ASSERT_EQ(SoundBuffer[n], nullptr);
    }
};

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool hadOld_;
    std::string old_;
};

TEST_F(SoundFaultTest, NoUsableAudioDeviceEndsStartUpBeforeTheDisplay)
{
    const struct {
        const char* what;
        const char* driver;
        const char* diskFile;
    } cases[] = {
        {"a driver SDL does not have", "no-such-driver", nullptr},
        {"a driver whose device cannot open", "disk", "/nonexistent-folder/sound.raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform_testing::Reset();
        ResetLayerState();
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv disk("SDL_DISKAUDIOFILE", c.diskFile ? c.diskFile : "");
        EXPECT_EQ(RunWinMain(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{FatalText("InitDirectSound")});
        EXPECT_EQ(pDirectSound, nullptr);
        EXPECT_FALSE(IsWindow(hMainWnd));
        EXPECT_EQ(ScreenWidth, 1024) << "start-up stopped before the display size was set";
        EXPECT_EQ(pDirectDraw, nullptr);
        EXPECT_EQ(platform_testing::PresentCount(), 0) << "the display mode was never set";
        EXPECT_EQ(test_scene::initSceneCalls, 0);
        UnregisterClassA("game", GetModuleHandleA(nullptr));
    }
}

TEST_F(SoundFaultTest, AFailedCooperativeLevelIsAFailedStart)
{
    platform_testing::FailCall("IDirectSound::SetCooperativeLevel", DSERR_INVALIDPARAM);
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{FatalText("InitDirectSound")});
    EXPECT_EQ(pDirectSound, nullptr) << "FatalError released the object InitDirectSound kept";
    EXPECT_EQ(ScreenWidth, 1024);
}

TEST_F(SoundFaultTest, AMissingFileIsFatalAndLeavesNextSound)
{
    OpenBank();
    sound_wav::Write("data/tick.wav",
                     sound_wav::Make(sound_wav::Format(), sound_wav::Constant16(10, 1, 1)));
    ASSERT_EQ(AddSound("data\\tick.wav"), 0);
    EXPECT_EQ(AddSound("data\\missing.wav"), -1);
    EXPECT_EQ(NextSound, 1);
    ExpectFatal("pWave-Open sounds");
}

TEST_F(SoundFaultTest, FilesThatCannotBeOpenedOrMappedAreFatal)
{
    const struct {
        const char* what;
        const char* failCall;
        size_t fileBytes;
    } cases[] = {
        {"mapping refused", "CreateFileMappingA", 100},
        {"view refused", "MapViewOfFile", 100},
        {"shorter than the header", nullptr, 43},
        {"empty", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform_testing::Reset();
        ResetLayerState();
        ReleaseDirectSound();
        UnregisterClassA("game", GetModuleHandleA(nullptr));
        OpenBank();
        std::vector<unsigned char> file =
            sound_wav::Make(sound_wav::Format(), sound_wav::Constant16(28, 1, 1));
        file.resize(c.fileBytes);
        sound_wav::Write("data/bad.wav", file);
        if (c.failCall) platform_testing::FailCall(c.failCall, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(AddSound("data\\bad.wav"), -1);
        ExpectFatal("pWave-Open sounds");
        CloseGameWindow();
    }
}

TEST_F(SoundFaultTest, FormatsDirectSoundRefusesAreFatalAtCreateSoundBuffer)
{
    const struct {
        const char* what;
        WORD tag, channels;
        DWORD rate;
        WORD bits;
        int blockAlign;
        DWORD dataBytes;
    } cases[] = {
        {"zero channels", 1, 0, 22050, 16, 2, 100},
        {"zero block align", 1, 1, 22050, 16, 0, 100},
        {"ADPCM", 2, 1, 22050, 4, 256, 512},
        {"12-bit samples", 1, 1, 22050, 12, 2, 100},
        {"24-bit samples in a wrong block align", 1, 1, 22050, 24, 4, 100},
        {"three channels in a wrong block align", 1, 3, 22050, 16, 2, 120},
        {"zero rate", 1, 1, 0, 16, 2, 100},
        {"no samples", 1, 1, 22050, 16, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform_testing::Reset();
        ResetLayerState();
        ReleaseDirectSound();
        UnregisterClassA("game", GetModuleHandleA(nullptr));
        OpenBank();
        sound_wav::Format format;
        format.tag = c.tag;
        format.channels = c.channels;
        format.rate = c.rate;
        format.bits = c.bits;
        format.blockAlign = c.blockAlign;
        sound_wav::Write("data/odd.wav",
                         sound_wav::Make(format, std::vector<unsigned char>(c.dataBytes, 0x11)));
        EXPECT_EQ(AddSound("data\\odd.wav"), -1);
        ExpectFatal("CreateSoundBuffer");
        EXPECT_EQ(NextSound, 0);
        CloseGameWindow();
    }
}

TEST_F(SoundFaultTest, FailedCreationAndLockAreFatalWithTheirNames)
{
    const struct {
        const char* call;
        const char* step;
    } cases[] = {
        {"IDirectSound::CreateSoundBuffer", "CreateSoundBuffer"},
        {"IDirectSoundBuffer::Lock", "SoundBuffer[n]->Lock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        platform_testing::Reset();
        ResetLayerState();
        ReleaseDirectSound();
        UnregisterClassA("game", GetModuleHandleA(nullptr));
        OpenBank();
        sound_wav::Write("data/tick.wav",
                         sound_wav::Make(sound_wav::Format(), sound_wav::Constant16(10, 1, 1)));
        platform_testing::FailCall(c.call, DSERR_OUTOFMEMORY);
        int n = 3;
        EXPECT_FALSE(LoadSound(n, "data\\tick.wav"));
        ExpectFatal(c.step);
        CloseGameWindow();
    }
}

TEST_F(SoundFaultTest, AReaderThatCannotBeAllocatedIsFatal)
{
    OpenBank();
    g_failNothrowNew = true;
    int n = 0;
    EXPECT_FALSE(LoadSound(n, "data\\whatever.wav"));
    EXPECT_FALSE(g_failNothrowNew) << "the reader was allocated without throwing";
    ExpectFatal("pWave");
}

TEST_F(SoundFaultTest, AFailedStatusQueryIsNotPlaying)
{
    OpenBank();
    sound_wav::Write("data/tick.wav",
                     sound_wav::Make(sound_wav::Format(), sound_wav::Constant16(22050, 1, 1)));
    ASSERT_EQ(AddSound("data\\tick.wav"), 0);
    StartSoundEx(0, 0, DSBPLAY_LOOPING, 0);
    ASSERT_TRUE(IsSoundPlaying(0));
    platform_testing::FailCall("IDirectSoundBuffer::GetStatus", DSERR_GENERIC);
    EXPECT_FALSE(IsSoundPlaying(0));
    EXPECT_TRUE(IsSoundPlaying(0));
}

}  // namespace
