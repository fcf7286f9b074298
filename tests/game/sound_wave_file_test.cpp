// The WAV reader: reads with their silence fill, rewinding, closed readers, reopening, files
// written by sox, and headers that are too short or claim more data than the file holds.
#include "game/sound_wav.h"
#include "sound/wave_file.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace {

using WaveFileTest = GameTest;

std::vector<unsigned char> Ramp(size_t bytes)
{
    std::vector<unsigned char> data(bytes);
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>(i * 7 + 1);
    return data;
}

TEST_F(WaveFileTest, ReadsThenFillsWithTheSilenceOfTheSampleWidth)
{
    const struct {
        WORD bits;
        unsigned char silence;
    } cases[] = {{8, 0x80}, {16, 0x00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits");
        sound_wav::Format format;
        format.bits = c.bits;
        const std::vector<unsigned char> data = Ramp(1000);
        sound_wav::Write("sound.wav", sound_wav::Make(format, data));
        WaveFile wave;
        ASSERT_TRUE(wave.Open("sound.wav"));
        EXPECT_EQ(wave.GetSize(), 1000u);
        ASSERT_NE(wave.GetFormat(), nullptr);
        EXPECT_EQ(wave.GetFormat()->wBitsPerSample, c.bits);

        std::vector<unsigned char> out(600, 0x55);
        EXPECT_EQ(wave.Read(out.data(), 600), 600u);
        EXPECT_EQ(out, std::vector<unsigned char>(data.begin(), data.begin() + 600));

        std::fill(out.begin(), out.end(), 0x55);
        EXPECT_EQ(wave.Read(out.data(), 600), 400u);
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 400),
                  std::vector<unsigned char>(data.begin() + 600, data.end()));
        EXPECT_EQ(std::vector<unsigned char>(out.begin() + 400, out.end()), std::vector<unsigned char>(200, c.silence));

        std::fill(out.begin(), out.end(), 0x55);
        EXPECT_EQ(wave.Read(out.data(), 600), 0u);
        EXPECT_EQ(out, std::vector<unsigned char>(600, 0x55)) << "at the end nothing is written";
    }
}

TEST_F(WaveFileTest, RewindAtTheEndStartsAgainAndAZeroByteReadCopiesNothing)
{
    const std::vector<unsigned char> data = Ramp(100);
    sound_wav::Write("sound.wav", sound_wav::Make(sound_wav::Format(), data));
    WaveFile wave;
    ASSERT_TRUE(wave.Open("sound.wav"));
    unsigned char out[100];
    unsigned char untouched = 0x55;
    EXPECT_EQ(wave.Read(&untouched, 0), 0u);
    EXPECT_EQ(untouched, 0x55);
    ASSERT_EQ(wave.Read(out, 100), 100u) << "the zero-byte read did not move on";
    EXPECT_EQ(out[0], data[0]);
    EXPECT_EQ(wave.Read(out, 1), 0u);

    wave.Rewind();
    std::fill(out, out + 100, 0);
    EXPECT_EQ(wave.Read(out, 10), 10u);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 10), std::vector<unsigned char>(data.begin(), data.begin() + 10));
}

TEST_F(WaveFileTest, AClosedReaderGivesNothing)
{
    sound_wav::Write("sound.wav", sound_wav::Make(sound_wav::Format(), Ramp(100)));
    WaveFile never;
    WaveFile closed;
    ASSERT_TRUE(closed.Open("sound.wav"));
    closed.Close();
    for (WaveFile* wave : {&never, &closed}) {
        unsigned char out = 0x55;
        wave->Rewind();
        EXPECT_EQ(wave->Read(&out, 1), 0u);
        EXPECT_EQ(out, 0x55);
        EXPECT_EQ(wave->GetSize(), 0u);
        EXPECT_EQ(wave->GetFormat(), nullptr);
    }
}

TEST_F(WaveFileTest, OpeningAMissingFileClosesTheOpenReader)
{
    sound_wav::Write("sound.wav", sound_wav::Make(sound_wav::Format(), Ramp(100)));
    WaveFile wave;
    ASSERT_TRUE(wave.Open("sound.wav"));
    EXPECT_FALSE(wave.Open("data\\missing.wav"));
    unsigned char out = 0x55;
    EXPECT_EQ(wave.Read(&out, 1), 0u);
    EXPECT_EQ(wave.GetSize(), 0u);
    EXPECT_EQ(wave.GetFormat(), nullptr);
}

TEST_F(WaveFileTest, ReopeningMapsTheOtherFile)
{
    sound_wav::Format stereo;
    stereo.channels = 2;
    stereo.rate = 11025;
    sound_wav::Write("first.wav", sound_wav::Make(sound_wav::Format(), Ramp(100)));
    PutFile("data\\second.wav", sound_wav::Make(stereo, std::vector<unsigned char>(40, 0x21)));
    WaveFile wave;
    ASSERT_TRUE(wave.Open("first.wav"));
    unsigned char out[8];
    ASSERT_EQ(wave.Read(out, 8), 8u);
    ASSERT_TRUE(wave.Open("data\\second.wav"));
    EXPECT_EQ(wave.GetSize(), 40u);
    EXPECT_EQ(wave.GetFormat()->nChannels, 2);
    EXPECT_EQ(wave.GetFormat()->nSamplesPerSec, 11025u);
    EXPECT_EQ(wave.Read(out, 8), 8u) << "the new file is read from its first sample";
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), std::vector<unsigned char>(8, 0x21));
}

TEST_F(WaveFileTest, ReadsFilesWrittenBySox)
{
    const struct {
        const char* options;
        WORD channels;
        DWORD rate;
        WORD bits;
    } cases[] = {
        {"-r 8000 -c 1 -b 8 -e unsigned-integer", 1, 8000, 8},
        {"-r 44100 -c 2 -b 16 -e signed-integer", 2, 44100, 16},
        {"-r 22050 -c 1 -b 16 -e signed-integer", 1, 22050, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        bool missing = false;
        std::string why;
        // The same samples as a WAV file and as headerless raw bytes, both from sox.
        bool made = sound_wav::RunSox(std::string("-n ") + c.options + " tone.wav synth 0.05 sine 440 vol 0.5", &missing, &why) &&
                    sound_wav::RunSox(std::string("tone.wav -t raw tone.raw"), &missing, &why);
        if (missing) GTEST_SKIP() << why;
        ASSERT_TRUE(made) << why;
        const std::vector<unsigned char> raw = sound_wav::ReadAll("tone.raw");
        ASSERT_FALSE(raw.empty());

        WaveFile wave;
        ASSERT_TRUE(wave.Open("tone.wav"));
        const WAVEFORMATEX* format = wave.GetFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format->nChannels, c.channels);
        EXPECT_EQ(format->nSamplesPerSec, c.rate);
        EXPECT_EQ(format->wBitsPerSample, c.bits);
        EXPECT_EQ(format->nBlockAlign, c.channels * c.bits / 8);
        ASSERT_EQ(wave.GetSize(), raw.size());
        std::vector<unsigned char> samples(raw.size());
        EXPECT_EQ(wave.Read(samples.data(), static_cast<DWORD>(samples.size())), raw.size());
        EXPECT_EQ(samples, raw);
    }
}

TEST_F(WaveFileTest, AFileShorterThanItsHeaderIsRefused)
{
    const std::vector<unsigned char> whole = sound_wav::Make(sound_wav::Format(), {});
    for (size_t size : {size_t(0), size_t(1), size_t(20), size_t(43)}) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        sound_wav::Write("short.wav", std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(size)));
        WaveFile wave;
        EXPECT_FALSE(wave.Open("short.wav"));
        EXPECT_EQ(wave.GetFormat(), nullptr);
        EXPECT_EQ(wave.GetSize(), 0u);
    }
    sound_wav::Write("header.wav", whole);
    WaveFile wave;
    ASSERT_TRUE(wave.Open("header.wav")) << "a bare 44-byte header is a file without samples";
    unsigned char out = 0x55;
    EXPECT_EQ(wave.GetSize(), 0u);
    EXPECT_EQ(wave.Read(&out, 1), 0u);
    EXPECT_EQ(out, 0x55);
}

TEST_F(WaveFileTest, ADataSizePastTheEndOfTheFileIsCutToTheBytesThere)
{
    const std::vector<unsigned char> data = Ramp(100);
    for (int64_t stored : {int64_t(101), int64_t(5000), int64_t(0x7FFFFFFF), int64_t(0xFFFFFFFF)}) {
        SCOPED_TRACE(testing::Message() << "stored size " << stored);
        sound_wav::Write("long.wav", sound_wav::Make(sound_wav::Format(), data, stored));
        WaveFile wave;
        ASSERT_TRUE(wave.Open("long.wav"));
        EXPECT_EQ(wave.GetSize(), 100u);
        std::vector<unsigned char> out(300, 0x55);
        EXPECT_EQ(wave.Read(out.data(), 300), 100u);
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 100), data);
        EXPECT_EQ(std::vector<unsigned char>(out.begin() + 100, out.end()), std::vector<unsigned char>(200, 0x00));
    }
}

}  // namespace
