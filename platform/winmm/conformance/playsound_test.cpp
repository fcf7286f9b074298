// PlaySound: WAV files and WAV images in memory played through, looped and stopped; what a
// call gives for a sound it cannot play.
#include <windows.h>
#include <mmsystem.h>

#include "support/conformance.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A WAV image made here: 8-bit mono at 11025 Hz, `frames` long, a square wave.
std::vector<unsigned char> Wave(unsigned frames)
{
    std::vector<unsigned char> bytes(44 + frames);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    std::memcpy(&bytes[0], "RIFF", 4);
    put32(4, 36 + frames);
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    put32(16, 16);
    bytes[20] = 1;  // PCM
    bytes[22] = 1;  // mono
    put32(24, 11025);
    put32(28, 11025);
    bytes[32] = 1;  // block align
    bytes[34] = 8;  // bits
    std::memcpy(&bytes[36], "data", 4);
    put32(40, frames);
    for (unsigned i = 0; i < frames; ++i) bytes[44 + i] = (i / 20) % 2 ? 0xC0 : 0x40;
    return bytes;
}

// Each test's files are its own: ctest runs the tests of a program side by side in one folder.
class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        good = "playsound_" + test + ".wav";
        bad = "playsound_" + test + "_bad.wav";
        upper = good;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        sound = Wave(1100);  // 0.1 s
        FILE* file = std::fopen(good.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(sound.data(), 1, sound.size(), file);
        std::fclose(file);
        file = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("this is no wave file at all", file);
        std::fclose(file);
    }
    void TearDown() override
    {
        PlaySoundA(nullptr, nullptr, 0);
        DeleteFileA(good.c_str());
        DeleteFileA(bad.c_str());
    }
    std::vector<unsigned char> sound;
    std::string good, bad, upper;
};

TEST_F(PlaySoundTest, FilesAndImagesInMemoryPlayThrough)
{
    EXPECT_TRUE(PlaySoundA(good.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT));
    EXPECT_TRUE(
        PlaySoundA(reinterpret_cast<LPCSTR>(sound.data()), nullptr, SND_MEMORY | SND_NOSTOP))
        << "the call waited: nothing plays after it";
    EXPECT_TRUE(PlaySoundA(upper.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT))
        << "found without regard to case";
    EXPECT_TRUE(
        PlaySoundA(reinterpret_cast<LPCSTR>(sound.data()), nullptr, SND_MEMORY | SND_NODEFAULT));
    EXPECT_TRUE(PlaySoundA(good.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0)) << "null stops it";
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, SND_PURGE));
}

TEST_F(PlaySoundTest, ASoundItCannotPlayFailsWhenTheCallWaitsForIt)
{
    const struct {
        const char* file;
        DWORD flags;
        BOOL result;
    } cases[] = {
        {"no_such_sound.wav", SND_FILENAME | SND_NODEFAULT, FALSE},
        {bad.c_str(), SND_FILENAME | SND_NODEFAULT, FALSE},
        {"no_such_sound.wav", SND_FILENAME | SND_NODEFAULT | SND_ASYNC, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << std::hex << c.flags);
        EXPECT_EQ(PlaySoundA(c.file, nullptr, c.flags), c.result);
    }
}

TEST_F(PlaySoundTest, ALoopPlaysUntilStoppedAndNoStopLeavesItPlaying)
{
    ASSERT_TRUE(PlaySoundA(good.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    Sleep(150);  // past the sound's own length: a loop still plays
    EXPECT_FALSE(PlaySoundA(good.c_str(), nullptr, SND_FILENAME | SND_NOSTOP))
        << "a sound plays: SND_NOSTOP gives up";
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    EXPECT_TRUE(PlaySoundA(good.c_str(), nullptr, SND_FILENAME | SND_NOSTOP))
        << "nothing plays any more";
}

}  // namespace
