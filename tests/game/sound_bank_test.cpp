// The sound bank through its own interface, on both builds: numbering, loads that replace
// or refuse, numbers outside the bank, playing, looping, stopping, ending by itself,
// re-pitching and releasing. Durations are compared with each other, never with the clock.
#include "app/shell.h"
#include "game/sound_wav.h"
#include "sound/sound_bank.h"
#include "support/game_fixture.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

namespace {

class SoundBankTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_NE(OpenGameWindow(), nullptr);
        ASSERT_TRUE(InitDirectSound(hMainWnd));
    }

    // A 16-bit mono file of `frames` frames at `rate`.
    static void PutSound(const std::string& name, int frames, DWORD rate = 22050,
                         int16_t value = 8000)
    {
        sound_wav::Format format;
        format.rate = rate;
        PutFile(name, sound_wav::Make(format, sound_wav::Constant16(frames, 1, value)));
    }

    // Polls until the sound stops by itself and returns the milliseconds it took. A sound that
    // plays on for 50 times as long as `nominalMs` fails the test instead of hanging it.
    static DWORD WaitForEnd(int number, DWORD nominalMs)
    {
        DWORD start = timeGetTime();
        while (IsSoundPlaying(number)) {
            if (timeGetTime() - start > 50 * nominalMs) {
                ADD_FAILURE() << "sound " << number << " plays on long after its end";
                break;
            }
            Sleep(1);
        }
        return timeGetTime() - start;
    }

    // The bytes a buffer holds, read back through Lock; empty when it cannot lock that many.
    static std::vector<unsigned char> BufferBytes(LPDIRECTSOUNDBUFFER buffer, DWORD size)
    {
        void* part1 = nullptr;
        void* part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        if (buffer->Lock(0, size, &part1, &bytes1, &part2, &bytes2, 0) != DS_OK) return {};
        const auto* p = static_cast<const unsigned char*>(part1);
        std::vector<unsigned char> bytes(p, p + bytes1);
        buffer->Unlock(part1, bytes1, part2, bytes2);
        return bytes;
    }
};

TEST_F(SoundBankTest, AddSoundNumbersFromZeroTo399ThenRefuses)
{
    PutSound("data\\tick.wav", 64);
    for (int n = 0; n < MaxSounds; ++n) {
        ASSERT_EQ(AddSound("data\\tick.wav"), n);
        ASSERT_NE(SoundBuffer[n], nullptr);
    }
    EXPECT_EQ(NextSound, 400);
    EXPECT_EQ(AddSound("data\\tick.wav"), -1);
    EXPECT_EQ(NextSound, 400);
    EXPECT_TRUE(IsWindow(hMainWnd)) << "a full bank is no fatal error";
}

TEST_F(SoundBankTest, LoadSoundOutsideTheBankChangesNothing)
{
    PutSound("data\\tick.wav", 64);
    ASSERT_EQ(AddSound("data\\tick.wav"), 0);
    WaveFile* reader = pWave;
    for (int number : {-1, 400, 100000}) {
        int n = number;
        EXPECT_FALSE(LoadSound(n, "data\\tick.wav"));
        EXPECT_EQ(n, number);
    }
    EXPECT_EQ(pWave, reader);
    EXPECT_EQ(reader->GetSize(), 128u) << "the latest reader is still open";
    EXPECT_EQ(NextSound, 1);
    for (int n = 1; n < MaxSounds; ++n) EXPECT_EQ(SoundBuffer[n], nullptr);
    EXPECT_TRUE(IsWindow(hMainWnd)) << "nothing was reported";
}

TEST_F(SoundBankTest, LoadingANumberAgainReleasesTheFirstSound)
{
    PutSound("data\\long.wav", 500, 22050, 1111);
    PutSound("data\\short.wav", 100, 22050, 2222);
    int n = 7;
    ASSERT_TRUE(LoadSound(n, "data\\long.wav"));
    LPDIRECTSOUNDBUFFER first = SoundBuffer[7];
    first->AddRef();
    ASSERT_TRUE(LoadSound(n, "data\\short.wav"));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(first->Release(), 0u) << "the bank let go of the first buffer";
    EXPECT_EQ(pWave->GetSize(), 200u) << "the reader is that of the second file";
    EXPECT_EQ(BufferBytes(SoundBuffer[7], 200), sound_wav::Constant16(100, 1, 2222));
    EXPECT_TRUE(BufferBytes(SoundBuffer[7], 1000).empty())
        << "the buffer is as long as the second file";
}

TEST_F(SoundBankTest, AddSoundReplacesASoundLoadedAtItsNumber)
{
    PutSound("data\\a.wav", 100, 22050, 1111);
    PutSound("data\\b.wav", 60, 22050, 2222);
    int five = 5;
    NextSound = 5;
    ASSERT_TRUE(LoadSound(five, "data\\a.wav"));
    LPDIRECTSOUNDBUFFER loaded = SoundBuffer[5];
    loaded->AddRef();
    EXPECT_EQ(AddSound("data\\b.wav"), 5);
    EXPECT_EQ(NextSound, 6);
    EXPECT_EQ(loaded->Release(), 0u);
    EXPECT_EQ(BufferBytes(SoundBuffer[5], 120), sound_wav::Constant16(60, 1, 2222));
}

TEST_F(SoundBankTest, EmptyNumbersAndNumbersOutsideTheBankDoNothing)
{
    for (int number : {0, 399, -1, 400, -100000, 100000}) {
        SCOPED_TRACE(number);
        StartSound(0, 0, number);
        StartSoundEx(0, 0, DSBPLAY_LOOPING, number);
        SetSoundFrequency(number, 11025);
        StopSound(number);
        EXPECT_FALSE(IsSoundPlaying(number));
    }
    EXPECT_TRUE(IsWindow(hMainWnd));
}

TEST_F(SoundBankTest, LoadSoundWithoutAnOpenBankIsRefused)
{
    PutSound("data\\tick.wav", 64);
    ReleaseDirectSound();
    int n = 0;
    EXPECT_FALSE(LoadSound(n, "data\\tick.wav"));
    EXPECT_EQ(AddSound("data\\tick.wav"), -1);
    EXPECT_EQ(NextSound, 0);
    EXPECT_EQ(pWave, nullptr);
    EXPECT_EQ(SoundBuffer[0], nullptr);
    EXPECT_TRUE(IsWindow(hMainWnd)) << "nothing was reported";
}

TEST_F(SoundBankTest, ASoundEndsByItselfWhileALoopingOnePlaysUntilStopped)
{
    PutSound("data\\loop.wav", 441, 22050);   // 20 ms
    PutSound("data\\once.wav", 6615, 22050);  // 300 ms
    ASSERT_EQ(AddSound("data\\loop.wav"), 0);
    ASSERT_EQ(AddSound("data\\once.wav"), 1);
    StartSoundEx(0, -10000, DSBPLAY_LOOPING, 0);
    StartSound(0, -10000, 1);
    EXPECT_TRUE(IsSoundPlaying(0));
    EXPECT_TRUE(IsSoundPlaying(1));
    WaitForEnd(1, 300);
    EXPECT_FALSE(IsSoundPlaying(1)) << "the sound stopped at its end";
    EXPECT_TRUE(IsSoundPlaying(0)) << "the looping sound, 15 times shorter, plays on";
    StopSound(0);
    EXPECT_FALSE(IsSoundPlaying(0));
    StartSound(0, -10000, 0);
    WaitForEnd(0, 20);
    EXPECT_FALSE(IsSoundPlaying(0)) << "started without DSBPLAY_LOOPING it plays once";
}

// Files as tools write them: sox's wide, float and many-channel files (an extensible or an
// 18-byte fmt chunk and a fact chunk before the data), and a LIST chunk before the data. Each
// loads with its samples, not its header bytes, and plays to its end.
TEST_F(SoundBankTest, FilesAsToolsWriteThemLoadWithTheirSamplesAndPlay)
{
    const char* soxFormats[] = {"-b 24 -e signed-integer -c 1", "-b 32 -e signed-integer -c 2",
                                "-b 32 -e floating-point -c 1", "-b 16 -e signed-integer -c 6"};
    int number = 0;
    for (const char* options : soxFormats) {
        SCOPED_TRACE(options);
        bool missing = false;
        std::string why;
        bool made = sound_wav::RunSox(std::string("-n -r 22050 ") + options +
                                          " data/tool.wav synth 0.05 sine 440 vol 0.5",
                                      &missing, &why) &&
                    sound_wav::RunSox("data/tool.wav -t raw data/tool.raw", &missing, &why);
        if (missing) GTEST_SKIP() << why;
        ASSERT_TRUE(made) << why;
        const std::vector<unsigned char> raw = sound_wav::ReadAll("data/tool.raw");
        ASSERT_EQ(AddSound("data\\tool.wav"), number);
        EXPECT_EQ(BufferBytes(SoundBuffer[number], static_cast<DWORD>(raw.size())), raw);
        StartSound(0, 0, number);
        WaitForEnd(number, 50);
        EXPECT_FALSE(IsSoundPlaying(number));
        ++number;
    }

    sound_wav::Format format;
    const std::vector<unsigned char> samples = sound_wav::Constant16(300, 1, 1234);
    PutFile("data\\list.wav",
            sound_wav::Riff(
                {sound_wav::Chunk("fmt ", sound_wav::FormatBody(format, sound_wav::Le(0, 2))),
                 sound_wav::Chunk(
                     "LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'x', 'y', 0}),
                 sound_wav::Chunk("data", samples)}));
    ASSERT_EQ(AddSound("data\\list.wav"), number);
    EXPECT_EQ(BufferBytes(SoundBuffer[number], static_cast<DWORD>(samples.size())), samples);
    EXPECT_TRUE(BufferBytes(SoundBuffer[number], static_cast<DWORD>(samples.size()) + 1).empty())
        << "the buffer holds the data chunk and nothing else";
}

// Files whose chunks alone do not give their layout, or only without the bytes a 16-byte fmt
// chunk lacks: a fmt chunk ending the file, with or without its pad byte, and the canonical
// layout with a wrong fmt chunk size. Each loads with its samples and plays, instead of being
// a fatal error.
TEST_F(SoundBankTest, FilesWithUnusualChunksLoadAndPlay)
{
    using sound_wav::Cat;
    using sound_wav::Chunk;
    using sound_wav::FormatBody;
    sound_wav::Format format;
    const std::vector<unsigned char> samples = sound_wav::Constant16(300, 1, 1234);
    auto canonicalFmtSize = [&](uint32_t size) {
        std::vector<unsigned char> file = sound_wav::Make(format, samples);
        const std::vector<unsigned char> field = sound_wav::Le(size, 4);
        std::copy(field.begin(), field.end(), file.begin() + 16);
        return file;
    };
    const struct {
        const char* what;
        std::vector<unsigned char> file;
    } files[] = {
        {"16-byte fmt chunk last",
         sound_wav::Riff({Chunk("data", samples), Chunk("fmt ", FormatBody(format))})},
        {"17-byte fmt chunk last, no pad byte",
         sound_wav::Riff(
             {Chunk("data", samples), Chunk("fmt ", Cat({FormatBody(format), {0}}), false)})},
        {"canonical, fmt size 0", canonicalFmtSize(0)},
        {"canonical, fmt size 0x10000", canonicalFmtSize(0x10000)},
    };
    int number = 0;
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        PutFile("data\\unusual.wav", f.file);
        ASSERT_EQ(AddSound("data\\unusual.wav"), number);
        ASSERT_TRUE(IsWindow(hMainWnd)) << "no fatal error";
        EXPECT_EQ(BufferBytes(SoundBuffer[number], static_cast<DWORD>(samples.size())), samples);
        StartSound(0, -10000, number);
        WaitForEnd(number, 15);
        EXPECT_FALSE(IsSoundPlaying(number));
        ++number;
    }
}

TEST_F(SoundBankTest, SetSoundFrequencyChangesHowLongASoundLasts)
{
    PutSound("data\\tone.wav", 8820, 22050);  // 400 ms at its own rate
    ASSERT_EQ(AddSound("data\\tone.wav"), 0);
    ASSERT_EQ(AddSound("data\\tone.wav"), 1);
    SetSoundFrequency(0, 44100);
    SetSoundFrequency(1, 11025);
    StartSound(0, -10000, 0);
    StartSound(0, -10000, 1);
    DWORD fast = WaitForEnd(0, 200);
    EXPECT_TRUE(IsSoundPlaying(1))
        << "at a quarter of the other's rate it lasts four times as long";
    DWORD slow = fast + WaitForEnd(1, 800);
    ASSERT_GT(fast, 0u);
    double ratio = double(slow) / fast;
    EXPECT_GT(ratio, 2.5);
    EXPECT_LT(ratio, 6.5);

    SetSoundFrequency(0, DSBFREQUENCY_ORIGINAL);
    StartSound(0, -10000, 0);
    DWORD original = WaitForEnd(0, 400);
    EXPECT_GT(double(original) / fast, 1.4) << "frequency 0 is the file's own rate again";
    EXPECT_LT(double(original) / fast, 3.0);
}

// Sample data that ends inside a frame, down to less than one frame: such sounds load, loop
// until stopped and, played once, end by themselves.
TEST_F(SoundBankTest, SoundsEndingInsideAFrameLoopAndEnd)
{
    const struct {
        WORD channels;
        size_t bytes;
    } cases[] = {{6, 4}, {1, 5}, {2, 7}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bytes << " bytes");
        sound_wav::Format format;
        format.channels = c.channels;
        format.rate = 44100;
        PutFile("data\\short.wav",
                sound_wav::Make(format, std::vector<unsigned char>(c.bytes, 0x40)));
        ASSERT_EQ(AddSound("data\\short.wav"), number);
        StartSoundEx(0, -10000, DSBPLAY_LOOPING, number);
        Sleep(100);  // the mixer goes round the sound many times
        EXPECT_TRUE(IsSoundPlaying(number));
        StopSound(number);
        EXPECT_FALSE(IsSoundPlaying(number));
        StartSound(0, -10000, number);
        WaitForEnd(number, 20);
        EXPECT_FALSE(IsSoundPlaying(number));
        ++number;
    }
}

TEST_F(SoundBankTest, ReleaseDirectSoundTwice)
{
    PutSound("data\\tick.wav", 64);
    ASSERT_EQ(AddSound("data\\tick.wav"), 0);
    ASSERT_EQ(AddSound("data\\tick.wav"), 1);
    StartSoundEx(0, 0, DSBPLAY_LOOPING, 1);
    ReleaseDirectSound();
    ReleaseDirectSound();
    EXPECT_EQ(pDirectSound, nullptr);
    EXPECT_EQ(pWave, nullptr);
    EXPECT_EQ(SoundBuffer[0], nullptr);
    EXPECT_EQ(SoundBuffer[1], nullptr);
    EXPECT_EQ(NextSound, 2) << "NextSound keeps its value";
    EXPECT_FALSE(IsSoundPlaying(1));
    ASSERT_TRUE(InitDirectSound(hMainWnd)) << "the bank opens again";
    EXPECT_EQ(AddSound("data\\tick.wav"), 2);
}

}  // namespace
