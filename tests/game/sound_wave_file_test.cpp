// The WAV reader: reads with their silence fill, rewinding, closed readers, reopening, files
// written by sox, the chunk layouts tools write, and bad files: too short, a fmt or data chunk
// that cannot be found, a data size past the end of the file.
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
    // sox writes a canonical file for 8 and 16 bits in one or two channels; for more bits or
    // channels a 40-byte WAVE_FORMAT_EXTENSIBLE fmt chunk and a fact chunk before the data,
    // for float samples an 18-byte fmt chunk and a fact chunk.
    const WORD Pcm = 1, Float = 3, Extensible = 0xFFFE;
    const struct {
        const char* options;
        WORD tag;
        WORD channels;
        DWORD rate;
        WORD bits;
    } cases[] = {
        {"-r 8000 -c 1 -b 8 -e unsigned-integer", Pcm, 1, 8000, 8},
        {"-r 44100 -c 2 -b 16 -e signed-integer", Pcm, 2, 44100, 16},
        {"-r 22050 -c 1 -b 16 -e signed-integer", Pcm, 1, 22050, 16},
        {"-r 22050 -c 1 -b 24 -e signed-integer", Extensible, 1, 22050, 24},
        {"-r 11025 -c 2 -b 32 -e signed-integer", Extensible, 2, 11025, 32},
        {"-r 8000 -c 6 -b 16 -e signed-integer", Extensible, 6, 8000, 16},
        {"-r 48000 -c 1 -b 32 -e floating-point", Float, 1, 48000, 32},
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
        EXPECT_EQ(format->wFormatTag, c.tag);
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

// Files laid out as tools lay them out, and bad ones: each row is refused or gives the format
// and the samples it names. A layout is found by its chunks, each odd one followed by its pad
// byte, or else without pad bytes; a file whose chunks cannot be walked is read at offsets 20,
// 40 and 44 when those give a consistent format and data inside the file, whatever its tags
// and chunk sizes say.
TEST_F(WaveFileTest, ChunkLayoutsAreReadByTheirChunksAndBadOnesRefused)
{
    using sound_wav::Cat;
    using sound_wav::Chunk;
    using sound_wav::FormatBody;
    using sound_wav::Le;
    using sound_wav::Riff;
    sound_wav::Format mono8;
    mono8.bits = 8;
    mono8.rate = 8000;
    sound_wav::Format stereo16;
    stereo16.channels = 2;
    stereo16.rate = 44100;
    const std::vector<unsigned char> mono8Body = FormatBody(mono8);
    const std::vector<unsigned char> samples = Ramp(24);
    const std::vector<unsigned char> odd = Ramp(21);
    const std::vector<unsigned char> list = Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 5, 0, 0, 0, 't', 'o', 'o', 'l', 0, 0});
    const std::vector<unsigned char> oddList = Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    std::vector<unsigned char> canonicalBadTags = sound_wav::Make(stereo16, samples);
    std::memcpy(&canonicalBadTags[0], "JUNK", 4);
    std::memcpy(&canonicalBadTags[8], "EVAW", 4);
    const std::vector<unsigned char> extensible = Cat({Le(22, 2), Le(16, 2), Le(3, 4), Le(1, 2), std::vector<unsigned char>(14, 0xAA)});
    // The canonical layout with its fmt chunk's size field set to `size`.
    auto canonicalFmtSize = [&](const sound_wav::Format& format, uint32_t size, int64_t dataSize = -1) {
        std::vector<unsigned char> file = sound_wav::Make(format, samples, dataSize);
        const std::vector<unsigned char> field = Le(size, 4);
        std::copy(field.begin(), field.end(), file.begin() + 16);
        return file;
    };
    sound_wav::Format badAlign = stereo16;
    badAlign.blockAlign = 3;
    const std::vector<unsigned char> listBody(list.begin() + 8, list.end());

    const struct {
        const char* name;
        std::vector<unsigned char> file;
        bool loads;
        sound_wav::Format format;  // when it loads
        std::vector<unsigned char> data;
    } rows[] = {
        {"canonical", sound_wav::Make(stereo16, samples), true, stereo16, samples},
        {"canonical, RIFF and WAVE tags wrong", canonicalBadTags, true, stereo16, samples},
        {"18-byte fmt chunk", Riff({Chunk("fmt ", FormatBody(mono8, Le(0, 2))), Chunk("data", samples)}), true, mono8, samples},
        {"40-byte extensible fmt chunk, fact chunk",
         Riff({Chunk("fmt ", FormatBody(stereo16, extensible)), Chunk("fact", Le(6, 4)), Chunk("data", samples)}), true,
         stereo16, samples},
        {"LIST chunk before the data", Riff({Chunk("fmt ", FormatBody(mono8)), list, Chunk("data", samples)}), true, mono8,
         samples},
        {"odd LIST chunk and its pad byte before the data",
         Riff({Chunk("fmt ", FormatBody(mono8)), oddList, Chunk("data", samples)}), true, mono8, samples},
        {"LIST chunk before the fmt chunk", Riff({list, Chunk("fmt ", FormatBody(stereo16)), Chunk("data", samples)}),
         true, stereo16, samples},
        {"odd data chunk, its pad byte and a chunk after it",
         Riff({Chunk("fmt ", FormatBody(mono8)), Chunk("data", odd), Chunk("cue ", Le(0, 4))}), true, mono8, odd},
        {"data chunk before an 18-byte fmt chunk", Riff({Chunk("data", samples), Chunk("fmt ", FormatBody(mono8, Le(0, 2)))}),
         true, mono8, samples},
        // The format block given for a chunk without cbSize is a copy with cbSize 0.
        {"16-byte fmt chunk ending the file", Riff({Chunk("data", samples), Chunk("fmt ", FormatBody(mono8))}), true,
         mono8, samples},
        {"odd 17-byte fmt chunk ending the file without its pad byte",
         Riff({Chunk("data", samples), Chunk("fmt ", Cat({FormatBody(mono8), {0}}), false)}), true, mono8, samples},
        {"odd data chunk ending the file without its pad byte",
         Riff({Chunk("fmt ", FormatBody(mono8)), Chunk("data", odd, false)}), true, mono8, odd},
        {"18-byte fmt chunk ending the file, its cbSize past the end",
         Riff({Chunk("data", samples), Chunk("fmt ", FormatBody(mono8, Le(22, 2)))}), true, mono8, samples},
        {"odd 17-byte fmt chunk and its pad byte",
         Riff({Chunk("fmt ", Cat({FormatBody(mono8), {0}})), Chunk("data", samples)}), true, mono8, samples},
        {"data size past the end of the file, after a LIST chunk",
         Riff({Chunk("fmt ", FormatBody(mono8)), list, Chunk("data", samples, true, 5000)}), true, mono8, samples},
        {"no fmt chunk", Riff({list, Chunk("data", samples)}), false, {}, {}},
        {"no data chunk: the LIST chunk's body is read in its place", Riff({Chunk("fmt ", FormatBody(mono8)), list}),
         true, mono8, listBody},
        {"fmt chunk of 14 bytes, no sample width",
         Riff({Chunk("fmt ", std::vector<unsigned char>(mono8Body.begin(), mono8Body.begin() + 14)),
               Chunk("data", samples)}),
         false, {}, {}},
        {"tags in capitals, in the canonical layout", Riff({Chunk("FMT ", FormatBody(mono8)), Chunk("DATA", samples)}),
         true, mono8, samples},
        {"odd LIST chunk written without its pad byte",
         Riff({Chunk("fmt ", FormatBody(mono8)), Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}, false), Chunk("data", samples)}),
         true, mono8, samples},
        {"canonical, fmt size 0", canonicalFmtSize(stereo16, 0), true, stereo16, samples},
        {"canonical, fmt size 1000", canonicalFmtSize(stereo16, 1000), true, stereo16, samples},
        {"canonical, fmt size 0xFFFFFFFF", canonicalFmtSize(stereo16, 0xFFFFFFFF), true, stereo16, samples},
        {"canonical, fmt size 0, data size past the end", canonicalFmtSize(stereo16, 0, 25), false, {}, {}},
        {"canonical, fmt size 0, a block align that does not fit", canonicalFmtSize(badAlign, 0), false, {}, {}},
        {"LIST chunk size reaching past the file", Riff({Chunk("fmt ", FormatBody(mono8)), Chunk("LIST", {}, true, 0xFFFFFFF0),
                                                         Chunk("data", samples)}),
         false, {}, {}},
        {"fmt chunk cut by the end of the file", Cat({Riff({Chunk("data", samples)}), {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0}}),
         false, {}, {}},
        {"RIFF header only", Riff({}), false, {}, {}},
        {"empty file", {}, false, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sound_wav::Write("layout.wav", row.file);
        WaveFile wave;
        ASSERT_EQ(wave.Open("layout.wav"), row.loads);
        if (!row.loads) {
            EXPECT_EQ(wave.GetFormat(), nullptr);
            EXPECT_EQ(wave.GetSize(), 0u);
            unsigned char out = 0x55;
            EXPECT_EQ(wave.Read(&out, 1), 0u);
            EXPECT_EQ(out, 0x55);
            continue;
        }
        const WAVEFORMATEX* format = wave.GetFormat();
        ASSERT_NE(format, nullptr);
        // The block may lie at any offset in the file: its fields are read by value.
        EXPECT_EQ(WORD(format->wFormatTag), row.format.tag);
        EXPECT_EQ(WORD(format->nChannels), row.format.channels);
        EXPECT_EQ(DWORD(format->nSamplesPerSec), row.format.rate);
        EXPECT_EQ(WORD(format->wBitsPerSample), row.format.bits);
        ASSERT_EQ(wave.GetSize(), row.data.size());
        std::vector<unsigned char> out(row.data.size() + 3, 0x55);
        EXPECT_EQ(wave.Read(out.data(), static_cast<DWORD>(out.size())), row.data.size());
        const unsigned char silence = row.format.bits == 8 ? 0x80 : 0x00;
        EXPECT_EQ(out, Cat({row.data, std::vector<unsigned char>(3, silence)}));
        wave.Rewind();
        unsigned char first = 0;
        EXPECT_EQ(wave.Read(&first, 1), 1u);
        EXPECT_EQ(first, row.data[0]) << "Rewind goes back to the first sample byte";
    }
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
