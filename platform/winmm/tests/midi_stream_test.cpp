// MIDI streams and MCI on the synthesiser, rendered through the test hook: events play at the
// frame their delta times put them, buffers come back when played, MCI plays a file made here,
// and damaged files are refused whole.
#include <windows.h>
#include <mmsystem.h>

#include "testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Renders MIDI streams and MCI sequencer playback by hand and checks both the sound and the exact
// frame at which things happen. Stream tests count callbacks in a Done while Mix moves time
// forward. MCI tests write a small song to the working directory, drive it with command strings
// and remove it afterwards. Song is the valid base from which the damaged files are made by
// changing a byte or two, so each case should fail for its own reason.
double Rms(const std::vector<short>& samples)
{
    double sum = 0;
    for (short s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

std::vector<short> Mix(int frames)
{
    std::vector<short> out(static_cast<size_t>(frames) * 2);
    platform_testing::MixMidi(out.data(), frames);
    return out;
}

class MidiRendered : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("GAMELAYER_SOUNDFONT");
        platform_testing::Reset();
        platform_testing::MixMidi(nullptr, 0);
        ASSERT_EQ(midiOutGetNumDevs(), 1u);
    }
    void TearDown() override
    {
        // Closes what a test left open when an ASSERT returned early, before Reset.
        mciSendStringA("close all", nullptr, 0, nullptr);
        unsetenv("GAMELAYER_SOUNDFONT");
        platform_testing::Reset();
    }
};

struct Done {
    int buffers = 0;
    int positions = 0;
};

// The instance value is the Done passed to midiStreamOpen, which must outlive the stream. Other
// messages, such as the one for opening, are ignored.
void CALLBACK Count(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
    auto* done = reinterpret_cast<Done*>(instance);
    if (message == MOM_DONE) ++done->buffers;
    if (message == MOM_POSITIONCB) ++done->positions;
}

TEST_F(MidiRendered, EventsPlayAtTheFramesTheirDeltasGive)
{
    Done done;
    HMIDISTRM stream = nullptr;
    UINT device = MIDI_MAPPER;
    ASSERT_EQ(midiStreamOpen(&stream, &device, 1, reinterpret_cast<DWORD_PTR>(&Count),
                             reinterpret_cast<DWORD_PTR>(&done), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // 96 ticks a quarter note at 250000 us a quarter: a tick is 44100 / 384 frames. A marked
    // event after 96 ticks (11025 frames), a note 96 ticks later (22050), the end 96 after that.
    DWORD events[] = {0,  0, DWORD(MEVT_TEMPO) << 24 | 250000,
                      96, 0, MEVT_F_CALLBACK | DWORD(MEVT_NOP) << 24,
                      96, 0, 0x7F3C90,
                      96, 0, DWORD(MEVT_NOP) << 24};
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(events);
    // Each event is three DWORDs, delta, stream id and event, so the four take 48 bytes;
    // dwBytesRecorded says how much of the buffer is valid.
    header.dwBufferLength = header.dwBytesRecorded = sizeof events;
    ASSERT_EQ(midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(stream), &header, sizeof header),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiStreamOut(stream, &header, sizeof header), MMSYSERR_NOERROR);
    // Frames rendered while paused don't count: the event frames below are measured from
    // midiStreamRestart.
    EXPECT_LT(Rms(Mix(4410)), 1.0) << "a stream opens paused";
    ASSERT_EQ(midiStreamRestart(stream), MMSYSERR_NOERROR);
    // An event due at frame n plays before frame n is rendered.
    Mix(11025);
    // Frames 0 to 11024 are rendered, so the event due at 11025 hasn't been reached.
    EXPECT_EQ(done.positions, 0);
    Mix(1);
    EXPECT_EQ(done.positions, 1) << "the marked event at frame 11025";
    // 11025 + 1 + 11024 makes 22050 frames, stopping just short of the note.
    EXPECT_LT(Rms(Mix(11024)), 1.0) << "silence until the note";
    EXPECT_GT(Rms(Mix(4410)), 200.0) << "the note from frame 22050";
    // The remaining 6615 frames reach 33075, where the last event is due but not yet played.
    Mix(33075 - 22050 - 4410);
    EXPECT_EQ(done.buffers, 0);
    Mix(1);
    EXPECT_EQ(done.buffers, 1) << "the buffer is back after its last event";
    EXPECT_EQ(header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), DWORD(MHDR_DONE));
    EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
}

// The tempo bytes 07 A1 20 are 500000 us a quarter. The note ends after 48 of 96 ticks, half a
// quarter, which gives the 250 ms length tested below. Its end is a note-on with velocity 0 in
// running status. Offsets into these 55 bytes are used by the damage cases, so a changed layout
// means changing those too.
std::vector<unsigned char> Song()
{
    // Format 1 with a tempo track and a note track: a piano note of a quarter second at 120.
    return {'M',  'T', 'h',  'd',  0,    0,    0,   6,    0,   1,    0,    2,    0,    96,
            'M',  'T', 'r',  'k',  0,    0,    0,   11,   0,   0xFF, 0x51, 3,    0x07, 0xA1,
            0x20, 0,   0xFF, 0x2F, 0,    'M',  'T', 'r',  'k', 0,    0,    0,    14,   0,
            0xC0, 0,   0,    0x90, 0x3C, 0x70, 48,  0x3C, 0,   0,    0xFF, 0x2F, 0};
}

// An ASSERT here returns only from Write, not from the calling test. Opening with "wb" truncates,
// so a reused name keeps nothing of the previous file.
void Write(const std::string& name, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    std::fclose(file);
}

TEST_F(MidiRendered, MciPlaysAFileUntilItsEnd)
{
    Write("rendered_song.mid", Song());
    char text[64] = "";
    ASSERT_EQ(mciSendStringA("open rendered_song.mid type sequencer alias song", text, 64, nullptr),
              0u);
    ASSERT_EQ(mciSendStringA("status song length", text, sizeof text, nullptr), 0u);
    EXPECT_STREQ(text, "250");
    EXPECT_LT(Rms(Mix(4410)), 1.0) << "nothing before play";
    ASSERT_EQ(mciSendStringA("play song from 0", nullptr, 0, nullptr), 0u);
    EXPECT_GT(Rms(Mix(4410)), 200.0);
    // One second is well past the song's 11025 frames.
    Mix(44100);
    ASSERT_EQ(mciSendStringA("status song mode", text, sizeof text, nullptr), 0u);
    EXPECT_STREQ(text, "stopped") << "the song ended";
    ASSERT_EQ(mciSendStringA("status song position", text, sizeof text, nullptr), 0u);
    EXPECT_STREQ(text, "250");
    // Played again from the start after a seek, then stopped: silent once the note fades.
    ASSERT_EQ(mciSendStringA("seek song to start", nullptr, 0, nullptr), 0u);
    ASSERT_EQ(mciSendStringA("play song", nullptr, 0, nullptr), 0u);
    EXPECT_GT(Rms(Mix(4410)), 200.0);
    ASSERT_EQ(mciSendStringA("stop song", nullptr, 0, nullptr), 0u);
    Mix(22050);
    EXPECT_LT(Rms(Mix(4410)), 20.0);
    EXPECT_EQ(mciSendStringA("close song", nullptr, 0, nullptr), 0u);
    std::remove("rendered_song.mid");
}

TEST_F(MidiRendered, DamagedFilesAreRefusedWhole)
{
    const std::vector<unsigned char> good = Song();
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    auto with = [&](size_t at, unsigned char value) {
        std::vector<unsigned char> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The offsets patch single fields of Song: 7 is the low byte of the header length, 11 of the
    // track count, 13 of the division and 21 of the first track's length. Offset 25 is the tempo
    // event's length, and 42 the second track's first status byte, where 0x3C leaves a data byte
    // with no status before it.
    std::vector<Case> cases = {
        {"empty", {}},
        {"the header alone", std::vector<unsigned char>(good.begin(), good.begin() + 14)},
        {"cut in the second track", std::vector<unsigned char>(good.begin(), good.end() - 5)},
        {"a track longer than the file", with(21, 0xFF)},
        {"more tracks than there are", with(11, 9)},
        {"a header length past the end", with(7, 0xF0)},
        {"no tracks", with(11, 0)},
        {"a division of 0", with(13, 0)},
        {"a data byte with no status", with(42, 0x3C)},
        {"a tempo of the wrong length", with(25, 9)},
        {"a delta time of five bytes",
         [&] {
             std::vector<unsigned char> bytes = good;
             // Index 48 holds the note-off's delta. Four continuation bytes before it make five,
             // one more than the format allows.
             bytes.insert(bytes.begin() + 48, {0x81, 0x81, 0x81, 0x81});
             // The track length grows from 14 to 18 with the inserted bytes, so the long delta is
             // the only damage.
             bytes[40] += 4;
             return bytes;
         }()},
    };
    for (const Case& c : cases) {
        Write("damaged.mid", c.bytes);
        EXPECT_EQ(mciSendStringA("open damaged.mid type sequencer alias d", nullptr, 0, nullptr),
                  MCIERR_INVALID_FILE)
            << c.what;
        // Frees the alias if an open wrongly succeeded, so that one failure doesn't spoil the next
        // case.
        mciSendStringA("close d", nullptr, 0, nullptr);
    }
    std::remove("damaged.mid");
}

TEST(MidiWithoutSoundFont, MciOpensTheFileButCannotPlayIt)
{
    setenv("GAMELAYER_SOUNDFONT", "/nonexistent/missing.sf2", 1);
    platform_testing::Reset();
    Write("silent_song.mid", Song());
    // Opening needs only a readable file; the missing synthesiser shows up at play.
    EXPECT_EQ(mciSendStringA("open silent_song.mid type sequencer alias s", nullptr, 0, nullptr),
              0u);
    EXPECT_EQ(mciSendStringA("play s", nullptr, 0, nullptr), MCIERR_SEQ_NOMIDIPRESENT);
    char text[32] = "";
    EXPECT_EQ(mciSendStringA("status s mode", text, sizeof text, nullptr), 0u);
    EXPECT_STREQ(text, "stopped");
    EXPECT_EQ(mciSendStringA("close s", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendStringA("play silent_song.mid", nullptr, 0, nullptr), MCIERR_SEQ_NOMIDIPRESENT)
        << "the file opened for the play is closed again";
    // The failed play had opened the file under its own name, so an unknown name here shows that
    // nothing stayed open.
    EXPECT_EQ(mciSendStringA("status silent_song.mid mode", nullptr, 0, nullptr),
              MCIERR_INVALID_DEVICE_NAME);
    std::remove("silent_song.mid");
    unsetenv("GAMELAYER_SOUNDFONT");
    platform_testing::Reset();
}

}  // namespace
