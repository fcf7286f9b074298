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

// A reader with no file: no format, no size, and a read that copies nothing.
void ExpectGivesNothing(WaveFile& wave)
{
    EXPECT_EQ(wave.GetFormat(), nullptr);
    EXPECT_EQ(wave.GetSize(), 0u);
    unsigned char out = 0x55;
    EXPECT_EQ(wave.Read(&out, 1), 0u);
    EXPECT_EQ(out, 0x55);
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
        EXPECT_EQ(std::vector<unsigned char>(out.begin() + 400, out.end()),
                  std::vector<unsigned char>(200, c.silence));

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
    EXPECT_EQ(std::vector<unsigned char>(out, out + 10),
              std::vector<unsigned char>(data.begin(), data.begin() + 10));
}

TEST_F(WaveFileTest, AClosedReaderGivesNothing)
{
    sound_wav::Write("sound.wav", sound_wav::Make(sound_wav::Format(), Ramp(100)));
    WaveFile never;
    WaveFile closed;
    ASSERT_TRUE(closed.Open("sound.wav"));
    closed.Close();
    for (WaveFile* wave : {&never, &closed}) {
        wave->Rewind();
        ExpectGivesNothing(*wave);
    }
}

TEST_F(WaveFileTest, OpeningAMissingFileClosesTheOpenReader)
{
    sound_wav::Write("sound.wav", sound_wav::Make(sound_wav::Format(), Ramp(100)));
    WaveFile wave;
    ASSERT_TRUE(wave.Open("sound.wav"));
    EXPECT_FALSE(wave.Open("data\\missing.wav"));
    ExpectGivesNothing(wave);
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
        bool made = sound_wav::RunSox(std::string("-n ") + c.options +
                                          " tone.wav synth 0.05 sine 440 vol 0.5",
                                      &missing, &why) &&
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
        sound_wav::Write("short.wav", std::vector<unsigned char>(
                                          whole.begin(), whole.begin() + static_cast<long>(size)));
        WaveFile wave;
        EXPECT_FALSE(wave.Open("short.wav"));
        ExpectGivesNothing(wave);
    }
    sound_wav::Write("header.wav", whole);
    WaveFile wave;
    ASSERT_TRUE(wave.Open("header.wav")) << "a bare 44-byte header is a file without samples";
    unsigned char out = 0x55;
    EXPECT_EQ(wave.GetSize(), 0u);
    EXPECT_EQ(wave.Read(&out, 1), 0u);
    EXPECT_EQ(out, 0x55);
}

// A file laid out as a tool lays it out, or a bad one.
struct Layout {
    const char* name;
    std::vector<unsigned char> file;
    bool loads;
    sound_wav::Format format;  // when it loads
    std::vector<unsigned char> data;
};

// The formats and chunks the layouts are made of.
struct LayoutParts {
    LayoutParts()
    {
        mono8.bits = 8;
        mono8.rate = 8000;
        stereo16.channels = 2;
        stereo16.rate = 44100;
        badAlign = stereo16;
        badAlign.blockAlign = 3;
    }
    // The canonical layout with its fmt chunk's size field set to `size`.
    std::vector<unsigned char> CanonicalFmtSize(const sound_wav::Format& format, uint32_t size,
                                                int64_t dataSize = -1) const
    {
        std::vector<unsigned char> file = sound_wav::Make(format, samples, dataSize);
        const std::vector<unsigned char> field = sound_wav::Le(size, 4);
        std::copy(field.begin(), field.end(), file.begin() + 16);
        return file;
    }
    std::vector<unsigned char> CanonicalBadTags() const
    {
        std::vector<unsigned char> file = sound_wav::Make(stereo16, samples);
        std::memcpy(&file[0], "JUNK", 4);
        std::memcpy(&file[8], "EVAW", 4);
        return file;
    }
    sound_wav::Format mono8, stereo16, badAlign;
    const std::vector<unsigned char> samples = Ramp(24);
    const std::vector<unsigned char> odd = Ramp(21);
    const std::vector<unsigned char> list = sound_wav::Chunk(
        "LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 5, 0, 0, 0, 't', 'o', 'o', 'l', 0, 0});
    const std::vector<unsigned char> oddList = sound_wav::Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
};

std::vector<Layout> ReadableLayouts(const LayoutParts& p)
{
    using sound_wav::Cat;
    using sound_wav::Chunk;
    using sound_wav::FormatBody;
    using sound_wav::Le;
    using sound_wav::Riff;
    const sound_wav::Format &mono8 = p.mono8, &stereo16 = p.stereo16;
    const std::vector<unsigned char>&samples = p.samples, &odd = p.odd, &list = p.list;
    const std::vector<unsigned char> extensible =
        Cat({Le(22, 2), Le(16, 2), Le(3, 4), Le(1, 2), std::vector<unsigned char>(14, 0xAA)});
    return {
        {"canonical", sound_wav::Make(stereo16, samples), true, stereo16, samples},
        {"canonical, RIFF and WAVE tags wrong", p.CanonicalBadTags(), true, stereo16, samples},
        {"18-byte fmt chunk",
         Riff({Chunk("fmt ", FormatBody(mono8, Le(0, 2))), Chunk("data", samples)}), true, mono8,
         samples},
        {"40-byte extensible fmt chunk, fact chunk",
         Riff({Chunk("fmt ", FormatBody(stereo16, extensible)), Chunk("fact", Le(6, 4)),
               Chunk("data", samples)}),
         true, stereo16, samples},
        {"LIST chunk before the data",
         Riff({Chunk("fmt ", FormatBody(mono8)), list, Chunk("data", samples)}), true, mono8,
         samples},
        {"odd LIST chunk and its pad byte before the data",
         Riff({Chunk("fmt ", FormatBody(mono8)), p.oddList, Chunk("data", samples)}), true, mono8,
         samples},
        {"LIST chunk before the fmt chunk",
         Riff({list, Chunk("fmt ", FormatBody(stereo16)), Chunk("data", samples)}), true, stereo16,
         samples},
        {"odd data chunk, its pad byte and a chunk after it",
         Riff({Chunk("fmt ", FormatBody(mono8)), Chunk("data", odd), Chunk("cue ", Le(0, 4))}),
         true, mono8, odd},
        {"data chunk before an 18-byte fmt chunk",
         Riff({Chunk("data", samples), Chunk("fmt ", FormatBody(mono8, Le(0, 2)))}), true, mono8,
         samples},
        // The format block given for a chunk without cbSize is a copy with cbSize 0.
        {"16-byte fmt chunk ending the file",
         Riff({Chunk("data", samples), Chunk("fmt ", FormatBody(mono8))}), true, mono8, samples},
        {"odd 17-byte fmt chunk ending the file without its pad byte",
         Riff({Chunk("data", samples), Chunk("fmt ", Cat({FormatBody(mono8), {0}}), false)}), true,
         mono8, samples},
        {"odd data chunk ending the file without its pad byte",
         Riff({Chunk("fmt ", FormatBody(mono8)), Chunk("data", odd, false)}), true, mono8, odd},
        {"18-byte fmt chunk ending the file, its cbSize past the end",
         Riff({Chunk("data", samples), Chunk("fmt ", FormatBody(mono8, Le(22, 2)))}), true, mono8,
         samples},
        {"odd 17-byte fmt chunk and its pad byte",
         Riff({Chunk("fmt ", Cat({FormatBody(mono8), {0}})), Chunk("data", samples)}), true, mono8,
         samples},
        {"data size past the end of the file, after a LIST chunk",
         Riff({Chunk("fmt ", FormatBody(mono8)), list, Chunk("data", samples, true, 5000)}), true,
         mono8, samples},
        {"no data chunk: the LIST chunk's body is read in its place",
         Riff({Chunk("fmt ", FormatBody(mono8)), list}), true, mono8,
         std::vector<unsigned char>(list.begin() + 8, list.end())},
        {"tags in capitals, in the canonical layout",
         Riff({Chunk("FMT ", FormatBody(mono8)), Chunk("DATA", samples)}), true, mono8, samples},
        {"odd LIST chunk written without its pad byte",
         Riff({Chunk("fmt ", FormatBody(mono8)), Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}, false),
               Chunk("data", samples)}),
         true, mono8, samples},
        {"canonical, fmt size 0", p.CanonicalFmtSize(stereo16, 0), true, stereo16, samples},
        {"canonical, fmt size 1000", p.CanonicalFmtSize(stereo16, 1000), true, stereo16, samples},
        {"canonical, fmt size 0xFFFFFFFF", p.CanonicalFmtSize(stereo16, 0xFFFFFFFF), true, stereo16,
         samples},
    };
}

std::vector<Layout> RefusedLayouts(const LayoutParts& p)
{
    using sound_wav::Cat;
    using sound_wav::Chunk;
    using sound_wav::FormatBody;
    using sound_wav::Riff;
    const std::vector<unsigned char> mono8Body = FormatBody(p.mono8);
    return {
        {"no fmt chunk", Riff({p.list, Chunk("data", p.samples)}), false, {}, {}},
        {"fmt chunk of 14 bytes, no sample width",
         Riff({Chunk("fmt ", std::vector<unsigned char>(mono8Body.begin(), mono8Body.begin() + 14)),
               Chunk("data", p.samples)}),
         false,
         {},
         {}},
        {"canonical, fmt size 0, data size past the end",
         p.CanonicalFmtSize(p.stereo16, 0, 25),
         false,
         {},
         {}},
        {"canonical, fmt size 0, a block align that does not fit",
         p.CanonicalFmtSize(p.badAlign, 0),
         false,
         {},
         {}},
        {"LIST chunk size reaching past the file",
         Riff({Chunk("fmt ", mono8Body), Chunk("LIST", {}, true, 0xFFFFFFF0),
               Chunk("data", p.samples)}),
         false,
         {},
         {}},
        {"fmt chunk cut by the end of the file",
         Cat({Riff({Chunk("data", p.samples)}), {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0}}),
         false,
         {},
         {}},
        {"RIFF header only", Riff({}), false, {}, {}},
        {"empty file", {}, false, {}, {}},
    };
}

// The format and the samples a loaded layout names, its silence after them, and Rewind.
void ExpectReadsAsNamed(WaveFile& wave, const Layout& layout)
{
    const WAVEFORMATEX* format = wave.GetFormat();
    ASSERT_NE(format, nullptr);
    // The block may lie at any offset in the file: its fields are read by value.
    EXPECT_EQ(WORD(format->wFormatTag), layout.format.tag);
    EXPECT_EQ(WORD(format->nChannels), layout.format.channels);
    EXPECT_EQ(DWORD(format->nSamplesPerSec), layout.format.rate);
    EXPECT_EQ(WORD(format->wBitsPerSample), layout.format.bits);
    ASSERT_EQ(wave.GetSize(), layout.data.size());
    std::vector<unsigned char> out(layout.data.size() + 3, 0x55);
    EXPECT_EQ(wave.Read(out.data(), static_cast<DWORD>(out.size())), layout.data.size());
    const unsigned char silence = layout.format.bits == 8 ? 0x80 : 0x00;
    EXPECT_EQ(out, sound_wav::Cat({layout.data, std::vector<unsigned char>(3, silence)}));
    wave.Rewind();
    unsigned char first = 0;
    EXPECT_EQ(wave.Read(&first, 1), 1u);
    EXPECT_EQ(first, layout.data[0]) << "Rewind goes back to the first sample byte";
}

// Files laid out as tools lay them out, and bad ones: each row is refused or gives the format
// and the samples it names. A layout is found by its chunks, each odd one followed by its pad
// byte, or else without pad bytes; a file whose chunks cannot be walked is read at offsets 20,
// 40 and 44 when those give a consistent format and data inside the file, whatever its tags
// and chunk sizes say.
TEST_F(WaveFileTest, ChunkLayoutsAreReadByTheirChunksAndBadOnesRefused)
{
    const LayoutParts parts;
    std::vector<Layout> layouts = ReadableLayouts(parts);
    for (Layout& refused : RefusedLayouts(parts)) layouts.push_back(std::move(refused));
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        sound_wav::Write("layout.wav", layout.file);
        WaveFile wave;
        ASSERT_EQ(wave.Open("layout.wav"), layout.loads);
        if (layout.loads)
            ExpectReadsAsNamed(wave, layout);
        else
            ExpectGivesNothing(wave);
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
        EXPECT_EQ(std::vector<unsigned char>(out.begin() + 100, out.end()),
                  std::vector<unsigned char>(200, 0x00));
    }
}

}  // namespace
