// The MIDI synthesiser's sound, rendered through the test hook on the dummy audio driver:
// messages and stream events are heard at the frames they are due, and without a sound font
// the device is absent with winmm's codes.
#include <windows.h>
#include <mmsystem.h>

#include "testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// Plays notes through the midiOut calls, renders them with MixMidi and judges the result by its
// RMS, so no sound hardware is needed. Time passes for the synthesiser as frames are rendered: Mix
// both advances it and returns what was heard. The fixture covers the device with a sound font
// present. The MidiWithoutSoundFont tests point GAMELAYER_SOUNDFONT at unusable files, call Reset
// and expect the error codes of an absent device, then clear the variable for the tests that
// follow.
constexpr double kFloor = 200;  // RMS of a sounding note at full volume is in the thousands

double Rms(const std::vector<short>& samples)
{
    double sum = 0;
    for (short s : samples) sum += double(s) * s;
    // An empty buffer counts as silence, which also avoids dividing by zero.
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// Samples are interleaved stereo, two shorts a frame: Mix(4410) returns 8820 shorts, a tenth of a
// second at 44100 Hz.
std::vector<short> Mix(int frames)
{
    std::vector<short> out(static_cast<size_t>(frames) * 2);
    platform_testing::MixMidi(out.data(), frames);
    return out;
}

// Packs a short message for channel 0 with the status in the low byte, then key, then velocity:
// NoteOn(60) is 0x643C90.
DWORD NoteOn(int key, int velocity = 100)
{
    return 0x90u | DWORD(key) << 8 | DWORD(velocity) << 16;
}

class MidiSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before Reset so that a font path left in the environment doesn't decide which
        // device the test sees.
        unsetenv("GAMELAYER_SOUNDFONT");
        platform_testing::Reset();
        platform_testing::MixMidi(nullptr, 0);  // the test renders from the start
        ASSERT_EQ(midiOutGetNumDevs(), 1u) << "a General MIDI sound font in /usr/share/sounds/sf2";
    }
    void TearDown() override
    {
        unsetenv("GAMELAYER_SOUNDFONT");
        platform_testing::Reset();
    }
};

TEST_F(MidiSound, ANoteSoundsUntilReset)
{
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_LT(Rms(Mix(4410)), 1.0) << "nothing plays before a note";
    ASSERT_EQ(midiOutShortMsg(out, 0xC0 | (0 << 8)), MMSYSERR_NOERROR);  // piano
    ASSERT_EQ(midiOutShortMsg(out, NoteOn(60)), MMSYSERR_NOERROR);
    double sounding = Rms(Mix(8820));
    EXPECT_GT(sounding, kFloor);
    ASSERT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
    Mix(22050);  // the reverberation's tail
    EXPECT_LT(Rms(Mix(4410)), sounding / 50) << "reset turns every note off";
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(MidiSound, VolumeScalesEachChannel)
{
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutShortMsg(out, 0xC0 | (19 << 8)), MMSYSERR_NOERROR);  // organ: a held tone
    ASSERT_EQ(midiOutShortMsg(out, NoteOn(64)), MMSYSERR_NOERROR);
    // Skips the note's attack, so that full and half both measure the steady tone.
    Mix(4410);
    std::vector<short> full = Mix(4410);
    // The low word is the left channel and the high word the right; 0x8000 of 0xFFFF is about
    // half.
    ASSERT_EQ(midiOutSetVolume(out, 0x00008000), MMSYSERR_NOERROR);  // left half, right off
    std::vector<short> half = Mix(4410);
    std::vector<short> fullLeft, halfLeft, halfRight;
    // Even indexes are left samples and odd ones right.
    for (size_t i = 0; i < full.size(); i += 2) {
        fullLeft.push_back(full[i]);
        halfLeft.push_back(half[i]);
        halfRight.push_back(half[i + 1]);
    }
    ASSERT_GT(Rms(fullLeft), kFloor);
    EXPECT_NEAR(Rms(halfLeft) / Rms(fullLeft), 0.5, 0.1);
    EXPECT_EQ(Rms(halfRight), 0.0);
    DWORD volume = 0;
    EXPECT_EQ(midiOutGetVolume(out, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x00008000u);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(MidiSound, ASystemExclusiveMessagePlaysThroughLongMsg)
{
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // A GM reset, then a note in running status: both through one buffer.
    char bytes[] = {char(0xF0), 0x7E, 0x7F, 0x09, 0x01, char(0xF7), char(0x90), 62, 110};
    MIDIHDR header{};
    header.lpData = bytes;
    header.dwBufferLength = sizeof bytes;
    // The header must be prepared before midiOutLongMsg and unprepared only once the device has
    // finished with the buffer, hence the unprepare after rendering.
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_GT(Rms(Mix(4410)), kFloor);
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST(MidiWithoutSoundFont, TheDeviceIsAbsentAndEveryOpenFails)
{
    // The second path treats /dev/null as a folder, so opening it fails in a different way from a
    // name that is merely missing.
    for (const char* font : {"/nonexistent/missing.sf2", "/dev/null/not-a-folder.sf2"}) {
        SCOPED_TRACE(font);
        setenv("GAMELAYER_SOUNDFONT", font, 1);
        platform_testing::Reset();
        EXPECT_EQ(midiOutGetNumDevs(), 0u);
        MIDIOUTCAPSA caps{};
        EXPECT_EQ(midiOutGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
        // Starts non-null so that the null check below proves the failed open cleared it.
        HMIDIOUT out = reinterpret_cast<HMIDIOUT>(1);
        // The mapper finds no device to choose, while an explicit 0 further down is a number out
        // of range, so the codes differ.
        EXPECT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MIDIERR_NODEVICE);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
        HMIDISTRM stream = nullptr;
        UINT device = MIDI_MAPPER;
        EXPECT_EQ(midiStreamOpen(&stream, &device, 1, 0, 0, CALLBACK_NULL), MIDIERR_NODEVICE);
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(midiOutShortMsg(nullptr, NoteOn(60)), MMSYSERR_INVALHANDLE);
        // Filled with ones, so an RMS of 0 shows that the hook wrote all 200 samples rather than
        // leaving the buffer alone.
        std::vector<short> out2(200, 1);
        platform_testing::MixMidi(out2.data(), 100);
        EXPECT_EQ(Rms(out2), 0.0) << "the hook renders silence without a synthesiser";
    }
    unsetenv("GAMELAYER_SOUNDFONT");
    platform_testing::Reset();
}

TEST(MidiWithoutSoundFont, AFileThatIsNoSoundFontOpensNoDevice)
{
    char path[] = "/tmp/midi_not_a_font_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // A RIFF tag, a little-endian size of 4 and four bytes of payload: the file exists and begins
    // like a sound font but holds none. The length is given outright because the data contains
    // zero bytes.
    ASSERT_EQ(write(fd, "RIFF\x04\0\0\0junk", 12), 12);
    close(fd);
    setenv("GAMELAYER_SOUNDFONT", path, 1);
    platform_testing::Reset();
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MIDIERR_NODEVICE);
    EXPECT_EQ(out, nullptr);
    unlink(path);
    unsetenv("GAMELAYER_SOUNDFONT");
    platform_testing::Reset();
}

}  // namespace
