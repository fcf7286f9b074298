// winmm's MIDI output: its codes, and the answers of midiOut and midiStream to good and bad
// handles, headers and properties. Tests that need a device skip where the system has none.
#include <windows.h>
#include <mmsystem.h>

#include "support/conformance.h"

#include <utility>
#include <vector>

namespace {

TEST(MidiCodes, AreWindowsOwn)
{
    // One constant to compare. The name is kept only for the failure message; the values are
    // unsigned long so that MIDI_MAPPER, all 32 bits set, fits without a sign.
    struct Code {
        const char* name;
        unsigned long value, expected;
    };
    const Code codes[] = {
        {"MMSYSERR_BADDEVICEID", MMSYSERR_BADDEVICEID, 2},
        {"MMSYSERR_INVALHANDLE", MMSYSERR_INVALHANDLE, 5},
        {"MMSYSERR_NODRIVER", MMSYSERR_NODRIVER, 6},
        {"MMSYSERR_INVALFLAG", MMSYSERR_INVALFLAG, 10},
        {"MMSYSERR_INVALPARAM", MMSYSERR_INVALPARAM, 11},
        {"MIDIERR_UNPREPARED", MIDIERR_UNPREPARED, 64},
        {"MIDIERR_STILLPLAYING", MIDIERR_STILLPLAYING, 65},
        {"MIDIERR_NODEVICE", MIDIERR_NODEVICE, 68},
        {"MIDIERR_BADOPENMODE", MIDIERR_BADOPENMODE, 70},
        {"MIDI_MAPPER", MIDI_MAPPER, 0xFFFFFFFFul},
        {"CALLBACK_WINDOW", CALLBACK_WINDOW, 0x10000},
        {"CALLBACK_FUNCTION", CALLBACK_FUNCTION, 0x30000},
        {"CALLBACK_EVENT", CALLBACK_EVENT, 0x50000},
        {"MOM_OPEN", MOM_OPEN, 0x3C7},
        {"MOM_DONE", MOM_DONE, 0x3C9},
        {"MOM_POSITIONCB", MOM_POSITIONCB, 0x3CA},
        {"MM_MCINOTIFY", MM_MCINOTIFY, 0x3B9},
        {"MHDR_DONE|PREPARED|INQUEUE|ISSTRM",
         MHDR_DONE | MHDR_PREPARED | MHDR_INQUEUE | MHDR_ISSTRM, 0xF},
        {"MEVT_F_CALLBACK", MEVT_F_CALLBACK, 0x40000000},
        {"MEVT_TEMPO", MEVT_TEMPO, 1},
        {"MEVT_LONGMSG", MEVT_LONGMSG, 0x80},
        {"MIDIPROP_GET|TEMPO", MIDIPROP_GET | MIDIPROP_TEMPO, 0x40000002},
        {"MIDIPROP_SET|TIMEDIV", MIDIPROP_SET | MIDIPROP_TIMEDIV, 0x80000001},
        {"MCIERR_UNRECOGNIZED_COMMAND", MCIERR_UNRECOGNIZED_COMMAND, 261},
        {"MCIERR_INVALID_DEVICE_NAME", MCIERR_INVALID_DEVICE_NAME, 263},
        {"MCIERR_FILE_NOT_FOUND", MCIERR_FILE_NOT_FOUND, 275},
        {"MCIERR_INVALID_FILE", MCIERR_INVALID_FILE, 296},
        {"MCIERR_SEQ_NOMIDIPRESENT", MCIERR_SEQ_NOMIDIPRESENT, 343},
    };
    for (const Code& code : codes) EXPECT_EQ(code.value, code.expected) << code.name;
    // Callers pass these sizes to winmm, so the layout must match byte for byte. MIDIHDR holds
    // pointers and pointer-sized fields and grows in a 64-bit build; MIDIOUTCAPSA has none and
    // stays at 52.
    EXPECT_EQ(sizeof(MIDIHDR), sizeof(void*) == 4 ? 64u : 120u);
    EXPECT_EQ(sizeof(MIDIOUTCAPSA), 52u);
}

TEST(MidiOut, RefusesBadHandlesAndArguments)
{
    // A handle that no open call returned. The header below is otherwise complete, so that the
    // handle is the thing to refuse.
    HMIDIOUT bogus = reinterpret_cast<HMIDIOUT>(0x1234);
    MIDIHDR header{};
    char data[4] = {};
    header.lpData = data;
    header.dwBufferLength = sizeof data;
    DWORD volume = 0;
    // A short message is packed from the low byte up: 0x90 is a note on for the first channel,
    // 0x3C the key, 0x40 the velocity.
    EXPECT_EQ(midiOutShortMsg(nullptr, 0x403C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutShortMsg(bogus, 0x403C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutPrepareHeader(bogus, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutLongMsg(bogus, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutReset(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutGetVolume(bogus, &volume), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiStreamRestart(reinterpret_cast<HMIDISTRM>(bogus)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiStreamClose(reinterpret_cast<HMIDISTRM>(bogus)), MMSYSERR_INVALHANDLE);

    MIDIOUTCAPSA caps{};
    // Device ids run from 0 to the count less one, so the count plus 5 is past the end on a
    // machine with devices and on one with none.
    EXPECT_EQ(midiOutGetDevCapsA(midiOutGetNumDevs() + 5, &caps, sizeof caps),
              MMSYSERR_BADDEVICEID);
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, midiOutGetNumDevs() + 5, 0, 0, CALLBACK_NULL),
              MMSYSERR_BADDEVICEID);
    HMIDISTRM stream = nullptr;
    // The second argument points to the device id, so null leaves the stream without a device to
    // open.
    EXPECT_EQ(midiStreamOpen(&stream, nullptr, 1, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    MMTIME time{};
    time.wType = TIME_MS;
    EXPECT_EQ(midiStreamPosition(reinterpret_cast<HMIDISTRM>(bogus), &time, sizeof time),
              MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiStreamPosition(nullptr, &time, sizeof time), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiStreamPosition(reinterpret_cast<HMIDISTRM>(bogus), nullptr, sizeof time),
              MMSYSERR_INVALHANDLE)
        << "the handle is checked first";
    EXPECT_EQ(sizeof(MMTIME), 12u);
}

// The calls a device is needed for.
class MidiDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test's body from running, so the tests of this fixture may
        // take device 0 or MIDI_MAPPER for granted.
        if (midiOutGetNumDevs() == 0) GTEST_SKIP() << "no MIDI output device";
    }
};

// What Record was told. The two vectors grow together: params[i] belongs to messages[i].
struct Calls {
    std::vector<UINT> messages;
    std::vector<DWORD_PTR> params;
    DWORD_PTR instance = 0;
};

void CALLBACK Record(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    // The instance value given to the open call comes back with each message and is the address of
    // the test's Calls. That object must live until the device is closed, since MOM_CLOSE is
    // recorded as well.
    auto* calls = reinterpret_cast<Calls*>(instance);
    calls->messages.push_back(message);
    calls->params.push_back(param1);
    calls->instance = instance;
}

TEST_F(MidiDevice, CapsDescribeASynthesiser)
{
    MIDIOUTCAPSA caps{};
    ASSERT_EQ(midiOutGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_NE(caps.szPname[0], '\0');
    // One bit for each of the 16 MIDI channels.
    EXPECT_EQ(caps.wChannelMask, 0xFFFF);
    EXPECT_EQ(midiOutGetDevCapsA(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutOpen(nullptr, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
}

TEST_F(MidiDevice, LongMessagesNeedPreparedHeadersAndReportDone)
{
    Calls calls;
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, reinterpret_cast<DWORD_PTR>(&Record),
                          reinterpret_cast<DWORD_PTR>(&calls), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // A complete system exclusive message, from 0xF0 to 0xF7. The char casts are there because
    // these two values do not fit a signed char, and braces refuse a narrowing conversion.
    char reset[] = {char(0xF0), 0x7E, 0x7F, 0x09, 0x01, char(0xF7)};
    MIDIHDR header{};
    header.lpData = reset;
    header.dwBufferLength = sizeof reset;
    // Has to be tried before the prepare call, while the header still lacks MHDR_PREPARED.
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MIDIERR_UNPREPARED);
    EXPECT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    // Compares the whole field, so no other flag may be set by preparing.
    EXPECT_EQ(header.dwFlags, DWORD(MHDR_PREPARED));
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    // The buffer may be sent after the call has returned, so this polls for about half a second;
    // the check below then decides whether it was done.
    for (int i = 0; i < 100 && !(header.dwFlags & MHDR_DONE); ++i) Sleep(5);
    // A sent buffer is marked done and is out of the queue, but it stays prepared until it is
    // unprepared.
    EXPECT_EQ(header.dwFlags & (MHDR_DONE | MHDR_PREPARED | MHDR_INQUEUE),
              DWORD(MHDR_DONE | MHDR_PREPARED));
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(header.dwFlags & MHDR_PREPARED, 0u);
    EXPECT_EQ(midiOutShortMsg(out, 0x403C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    // Read after the close, so that MOM_CLOSE is in the list. The short message adds no entry, and
    // neither does the reset, as no buffer is queued by then. This is an ASSERT_ because params[1]
    // below needs a second entry.
    ASSERT_EQ(calls.messages, (std::vector<UINT>{MOM_OPEN, MOM_DONE, MOM_CLOSE}));
    // MOM_DONE gives the address of the finished header as its first parameter.
    EXPECT_EQ(calls.params[1], reinterpret_cast<DWORD_PTR>(&header));
    EXPECT_EQ(calls.instance, reinterpret_cast<DWORD_PTR>(&calls));
    EXPECT_EQ(midiOutShortMsg(out, 0x403C90), MMSYSERR_INVALHANDLE) << "closed";
}

TEST_F(MidiDevice, AnEventCallbackIsSignalledOnOpen)
{
    // An auto-reset event that starts unsignalled: a successful wait clears it again. The second
    // wait below can therefore only succeed through a new signal, the one from closing.
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT),
              MMSYSERR_NOERROR);
    EXPECT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST_F(MidiDevice, StreamPropertiesAreTempoAndTimeDivision)
{
    HMIDISTRM stream = nullptr;
    UINT device = MIDI_MAPPER;
    ASSERT_EQ(midiStreamOpen(&stream, &device, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // The first field is the structure's own size and must be filled in before a get as well as a
    // set.
    MIDIPROPTEMPO tempo{sizeof tempo, 0};
    EXPECT_EQ(
        midiStreamProperty(stream, reinterpret_cast<LPBYTE>(&tempo), MIDIPROP_GET | MIDIPROP_TEMPO),
        MMSYSERR_NOERROR);
    // The tempo is in microseconds a quarter note: 60,000,000 / 500,000 = 120.
    EXPECT_EQ(tempo.dwTempo, 500000u) << "120 quarter notes a minute";
    MIDIPROPTIMEDIV division{sizeof division, 480};
    EXPECT_EQ(midiStreamProperty(stream, reinterpret_cast<LPBYTE>(&division),
                                 MIDIPROP_SET | MIDIPROP_TIMEDIV),
              MMSYSERR_NOERROR);
    // Cleared so that the 480 read back must come from the stream and not from the value set
    // above.
    division.dwTimeDiv = 0;
    EXPECT_EQ(midiStreamProperty(stream, reinterpret_cast<LPBYTE>(&division),
                                 MIDIPROP_GET | MIDIPROP_TIMEDIV),
              MMSYSERR_NOERROR);
    EXPECT_EQ(division.dwTimeDiv, 480u);
    MIDIPROPTEMPO bad{sizeof bad + 4, 0};
    EXPECT_EQ(
        midiStreamProperty(stream, reinterpret_cast<LPBYTE>(&bad), MIDIPROP_GET | MIDIPROP_TEMPO),
        MMSYSERR_INVALPARAM)
        << "a structure of the wrong size";
    // Get and set exclude each other; the structure itself is the valid one from above, so only
    // the flags are wrong.
    EXPECT_EQ(midiStreamProperty(stream, reinterpret_cast<LPBYTE>(&tempo),
                                 MIDIPROP_GET | MIDIPROP_SET | MIDIPROP_TEMPO),
              MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
}

TEST_F(MidiDevice, AStreamPlaysItsBuffersAndGivesThemBack)
{
    Calls calls;
    HMIDISTRM stream = nullptr;
    UINT device = 0;
    ASSERT_EQ(midiStreamOpen(&stream, &device, 1, reinterpret_cast<DWORD_PTR>(&Record),
                             reinterpret_cast<DWORD_PTR>(&calls), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // A note on, a marked event 24 ticks later, the note off: an eighth of a second at 96 ticks
    // a quarter note.
    DWORD events[] = {0, 0, 0x403C90, 24, 0, MEVT_F_CALLBACK | (DWORD(MEVT_NOP) << 24),
                      0, 0, 0x003C90};
    MIDIHDR header{};
    // Each event is three DWORDs: the ticks since the event before it, a stream id of 0, and the
    // event with its type in the top byte. Type 0 is a short message.
    header.lpData = reinterpret_cast<LPSTR>(events);
    // For a stream, dwBytesRecorded says how much of the buffer holds events; here both lengths
    // are 9 DWORDs, 36 bytes.
    header.dwBufferLength = header.dwBytesRecorded = sizeof events;
    EXPECT_EQ(midiStreamOut(stream, &header, sizeof header), MIDIERR_UNPREPARED);
    // Headers are prepared and unprepared through the midiOut calls, which take the stream's
    // handle after a cast.
    HMIDIOUT asOut = reinterpret_cast<HMIDIOUT>(stream);
    ASSERT_EQ(midiOutPrepareHeader(asOut, &header, sizeof header), MMSYSERR_NOERROR);
    // The stream is still paused, so the buffer waits in the queue and cannot finish. The checks
    // up to the restart rely on that: flags in place, a second send and an unprepare both refused
    // as still playing.
    ASSERT_EQ(midiStreamOut(stream, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_TRUE(header.dwFlags & MHDR_INQUEUE);
    EXPECT_TRUE(header.dwFlags & MHDR_ISSTRM);
    EXPECT_EQ(midiStreamOut(stream, &header, sizeof header), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutUnprepareHeader(asOut, &header, sizeof header), MIDIERR_STILLPLAYING);
    ASSERT_EQ(midiStreamRestart(stream), MMSYSERR_NOERROR);
    // Waits up to about 2 s for 125 ms of music.
    for (int i = 0; i < 400 && !(header.dwFlags & MHDR_DONE); ++i) Sleep(5);
    EXPECT_EQ(header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), DWORD(MHDR_DONE));
    // Comes before the close, because it needs the stream's handle.
    EXPECT_EQ(midiOutUnprepareHeader(asOut, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
    // The marked event is reported while the buffer plays, so MOM_POSITIONCB comes before
    // MOM_DONE. Both carry the header's address.
    ASSERT_EQ(calls.messages, (std::vector<UINT>{MOM_OPEN, MOM_POSITIONCB, MOM_DONE, MOM_CLOSE}));
    EXPECT_EQ(calls.params[1], reinterpret_cast<DWORD_PTR>(&header));
    EXPECT_EQ(calls.params[2], reinterpret_cast<DWORD_PTR>(&header));
}

TEST_F(MidiDevice, StopGivesQueuedBuffersBack)
{
    Calls calls;
    HMIDISTRM stream = nullptr;
    UINT device = MIDI_MAPPER;
    ASSERT_EQ(midiStreamOpen(&stream, &device, 1, reinterpret_cast<DWORD_PTR>(&Record),
                             reinterpret_cast<DWORD_PTR>(&calls), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // 9600 ticks at 96 a quarter note are 100 quarters of 500 ms each. The buffer cannot end by
    // itself during the test, so MHDR_DONE can only come from the stop.
    DWORD events[] = {96 * 100, 0, 0x403C90};  // due after 50 seconds
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(events);
    header.dwBufferLength = header.dwBytesRecorded = sizeof events;
    ASSERT_EQ(midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(stream), &header, sizeof header),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiStreamOut(stream, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiStreamRestart(stream), MMSYSERR_NOERROR);
    EXPECT_EQ(midiStreamPause(stream), MMSYSERR_NOERROR);
    EXPECT_EQ(midiStreamStop(stream), MMSYSERR_NOERROR);
    // Checked without a wait: the buffer must be back by the time midiStreamStop returns.
    EXPECT_EQ(header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), DWORD(MHDR_DONE));
    EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
    EXPECT_EQ(calls.messages, (std::vector<UINT>{MOM_OPEN, MOM_DONE, MOM_CLOSE}));
}

// The stream's position in `type`: the format it was answered in, and the value.
std::pair<UINT, DWORD> Position(HMIDISTRM stream, UINT type)
{
    MMTIME time{};
    time.wType = type;
    // An EXPECT_, because ASSERT_ macros need a function that returns void. The call may change
    // wType to another format, so the caller gets it back along with the value.
    EXPECT_EQ(midiStreamPosition(stream, &time, sizeof time), MMSYSERR_NOERROR);
    // The union's ms, ticks and songptrpos are DWORDs at the same place, so reading ms gives the
    // value in any of these formats.
    return {time.wType, time.u.ms};
}

TEST_F(MidiDevice, StreamPositionCountsTicksAndMillisecondsFromTheStart)
{
    Calls calls;
    HMIDISTRM stream = nullptr;
    UINT device = 0;
    ASSERT_EQ(midiStreamOpen(&stream, &device, 1, reinterpret_cast<DWORD_PTR>(&Record),
                             reinterpret_cast<DWORD_PTR>(&calls), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    MMTIME time{};
    time.wType = TIME_MS;
    // One byte short of the structure's 12, while the handle is good: this time the size is what
    // gets refused.
    EXPECT_EQ(midiStreamPosition(stream, &time, sizeof time - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiStreamPosition(stream, nullptr, sizeof time), MMSYSERR_INVALPARAM);
    EXPECT_EQ(Position(stream, TIME_MS), std::make_pair(UINT(TIME_MS), DWORD(0)));
    EXPECT_EQ(Position(stream, TIME_TICKS), std::make_pair(UINT(TIME_TICKS), DWORD(0)));
    // A format the stream does not keep is no error. It answers in one that it does and says so in
    // wType.
    for (UINT other : {TIME_SAMPLES, TIME_BYTES, TIME_SMPTE}) {
        UINT answered = Position(stream, other).first;
        EXPECT_TRUE(answered == TIME_MS || answered == TIME_TICKS || answered == TIME_MIDI)
            << "format " << other << " answered as " << answered;
    }

    // Twice the default tempo (a quarter note in 250 ms, 96 ticks), a note for a quarter, then
    // a marked event, then silence for another 96 quarters.
    DWORD events[] = {0,       0, (DWORD(MEVT_TEMPO) << 24) | 250000,
                      0,       0, 0x403C90,
                      96,      0, 0x003C90,
                      0,       0, MEVT_F_CALLBACK | (DWORD(MEVT_NOP) << 24),
                      96 * 96, 0, DWORD(MEVT_NOP) << 24};
    MIDIHDR header{};
    // The tempo event carries its microseconds in the low 24 bits: 250000 makes 96 ticks last 250
    // ms.
    header.lpData = reinterpret_cast<LPSTR>(events);
    header.dwBufferLength = header.dwBytesRecorded = sizeof events;
    HMIDIOUT asOut = reinterpret_cast<HMIDIOUT>(stream);
    ASSERT_EQ(midiOutPrepareHeader(asOut, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiStreamOut(stream, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(Position(stream, TIME_TICKS).second, 0u) << "a stream opens paused";
    ASSERT_EQ(midiStreamRestart(stream), MMSYSERR_NOERROR);
    // The first message is MOM_OPEN and the second the marked event, due 250 ms after the restart.
    // The 9216 ticks of silence behind it last 24 s, so the stream is still running when the loop
    // ends.
    for (int i = 0; i < 400 && calls.messages.size() < 2; ++i) Sleep(5);
    ASSERT_EQ(calls.messages.size(), 2u) << "MOM_POSITIONCB within 2 s";
    // Pausing first lets the two reads below see the same moment.
    ASSERT_EQ(midiStreamPause(stream), MMSYSERR_NOERROR);
    DWORD ticks = Position(stream, TIME_TICKS).second, ms = Position(stream, TIME_MS).second;
    // The marked event lies at tick 96, or 250 ms, and its message has come, so neither clock may
    // show less.
    EXPECT_GE(ticks, 96u);
    EXPECT_GE(ms, 250u);
    // Both clocks ran together at 384 ticks a second.
    EXPECT_NEAR(double(ticks), ms * 96.0 / 250.0, 96.0 / 250.0 * 10) << ms << " ms";
    std::pair<UINT, DWORD> midi = Position(stream, TIME_MIDI);
    // The stream may answer in another format, and then there is nothing to compare.
    if (midi.first == TIME_MIDI) {
        // A sixteenth is a quarter of 96 ticks, so 24; at tick 100 the whole number is 4.
        EXPECT_EQ(midi.second, ticks / 24) << "sixteenth notes";
    }
    Sleep(50);
    EXPECT_EQ(Position(stream, TIME_TICKS).second, ticks) << "paused";
    EXPECT_EQ(Position(stream, TIME_MS).second, ms) << "paused";
    // Unlike the pause, a stop sets both clocks back to 0. It also returns the buffer with most of
    // its silence unplayed, which is why the unprepare below succeeds.
    ASSERT_EQ(midiStreamStop(stream), MMSYSERR_NOERROR);
    EXPECT_EQ(Position(stream, TIME_TICKS).second, 0u) << "stopped";
    EXPECT_EQ(Position(stream, TIME_MS).second, 0u) << "stopped";
    EXPECT_EQ(midiOutUnprepareHeader(asOut, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
}

}  // namespace
