// Secondary buffers beyond playing a static sound, through the public interface on both builds:
// their caps, format and control values read back, the play and write cursors as the device
// plays, streaming through Lock from the write cursor and across the wrap, and duplicates that
// share the samples and play on their own.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "dsound_conformance.h"
#include "support/conformance.h"

#include <cstring>
#include <vector>

namespace {

using DirectSound = DirectSoundFixture;

// Makes one buffer and asks it for its caps and its format, comparing both with what was handed to
// Make. The bad-argument calls are mixed in with the good ones, so a refusal must also leave the
// buffer able to answer the next call.
TEST_F(DirectSound, CapsAndFormatReadBack)
{
    // Kept in a constant because GetCaps is compared with this exact set further down; a flag
    // added here flows into that check by itself.
    const DWORD flags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY |
                        DSBCAPS_GETCURRENTPOSITION2;
    // A frame here is 2 channels of 2 bytes, 4 bytes, so the 1000 bytes are 250 whole frames and
    // dwBufferBytes comes back as 1000 with no rounding up.
    WAVEFORMATEX format = Pcm(2, 11025, 16);
    LPDIRECTSOUNDBUFFER buffer = Make(format, std::vector<unsigned char>(1000), flags);
    ASSERT_NE(buffer, nullptr);
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->GetCaps(nullptr));
    DSBCAPS caps = {};
    // The record is all zeros at this point. GetCaps goes by dwSize to know what it may fill in,
    // so the caller has to set it before the call.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->GetCaps(&caps)) << "no size";
    caps.dwSize = sizeof(caps);
    ASSERT_HR(DS_OK, buffer->GetCaps(&caps));
    // The buffer was made without naming a place for it, yet the caps name one:
    // DSBCAPS_LOCSOFTWARE is added to the flags asked for.
    EXPECT_EQ(caps.dwFlags, flags | DSBCAPS_LOCSOFTWARE) << std::hex << caps.dwFlags;
    EXPECT_EQ(caps.dwBufferBytes, 1000u);

    WAVEFORMATEX read = {};
    DWORD written = 0;
    ASSERT_HR(DS_OK, buffer->GetFormat(&read, sizeof(read), &written));
    EXPECT_EQ(written, sizeof(WAVEFORMATEX));
    EXPECT_EQ(std::memcmp(&read, &format, sizeof(format)), 0);
    // One byte short of a WAVEFORMATEX is refused rather than answered with a cut-off format.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->GetFormat(&read, sizeof(read) - 1, &written));
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->GetFormat(nullptr, 0, nullptr));
    // Cleared because the earlier call left the right answer in it; without this the size query
    // below would pass even if it wrote nothing.
    written = 0;
    // A null format with a place for the count is a question about the size needed. With both
    // pointers null, as in the call before, there is nothing to answer into and the call fails.
    ASSERT_HR(DS_OK, buffer->GetFormat(nullptr, 0, &written));
    EXPECT_EQ(written, sizeof(WAVEFORMATEX));

    EXPECT_HR(DSERR_INVALIDCALL, buffer->SetFormat(&format)) << "a secondary buffer's is fixed";
    // A buffer from CreateSoundBuffer is already initialized, so a second Initialize is an error
    // even with the right DirectSound object.
    EXPECT_HR(DSERR_ALREADYINITIALIZED, buffer->Initialize(sound, nullptr));
    EXPECT_HR(DS_OK, buffer->Restore());
}

// Reads the three controls as they stand on a new buffer, after a change, after a refused change
// and after a reset, then repeats the reads on a buffer made without the control flags.
TEST_F(DirectSound, ControlValuesReadBack)
{
    LPDIRECTSOUNDBUFFER buffer = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(200));
    ASSERT_NE(buffer, nullptr);
    // These start at 1 because the expected volume and pan are 0; a getter that returned DS_OK
    // without writing would be caught.
    LONG volume = 1, pan = 1;
    DWORD frequency = 1;
    ASSERT_HR(DS_OK, buffer->GetVolume(&volume));
    ASSERT_HR(DS_OK, buffer->GetPan(&pan));
    ASSERT_HR(DS_OK, buffer->GetFrequency(&frequency));
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(frequency, 22050u) << "the format's rate";
    ASSERT_HR(DS_OK, buffer->SetVolume(-1234));
    ASSERT_HR(DS_OK, buffer->SetPan(2500));
    ASSERT_HR(DS_OK, buffer->SetFrequency(8000));
    ASSERT_HR(DS_OK, buffer->GetVolume(&volume));
    ASSERT_HR(DS_OK, buffer->GetPan(&pan));
    ASSERT_HR(DS_OK, buffer->GetFrequency(&frequency));
    EXPECT_EQ(volume, -1234);
    EXPECT_EQ(pan, 2500);
    EXPECT_EQ(frequency, 8000u);
    // Volume is an attenuation with 0 as its top, so 1 is the nearest value out of range. The read
    // that follows must still give -1234.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->SetVolume(1)) << "out of range";
    ASSERT_HR(DS_OK, buffer->GetVolume(&volume));
    EXPECT_EQ(volume, -1234) << "a refused value changes nothing";
    // DSBFREQUENCY_ORIGINAL is a request, not a rate: the getter then gives the format's 22050 and
    // not the constant.
    ASSERT_HR(DS_OK, buffer->SetFrequency(DSBFREQUENCY_ORIGINAL));
    ASSERT_HR(DS_OK, buffer->GetFrequency(&frequency));
    EXPECT_EQ(frequency, 22050u) << "back to the original";
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->GetVolume(nullptr));
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->GetPan(nullptr));
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->GetFrequency(nullptr));

    // DSBCAPS_STATIC alone leaves out the volume, pan and frequency controls that the first buffer
    // has.
    LPDIRECTSOUNDBUFFER plain =
        Make(Pcm(1, 22050, 16), std::vector<unsigned char>(100), DSBCAPS_STATIC);
    ASSERT_NE(plain, nullptr);
    EXPECT_HR(DSERR_CONTROLUNAVAIL, plain->GetVolume(&volume));
    EXPECT_HR(DSERR_CONTROLUNAVAIL, plain->GetPan(&pan));
    KNOWN_DIFFERENCE_WINE("IDirectSoundBuffer8::GetFrequency method (dsound.h)",
                          "Wine gives the frequency of a buffer made without "
                          "DSBCAPS_CTRLFREQUENCY; DirectSound documents DSERR_CONTROLUNAVAIL")
    {
        EXPECT_HR(DSERR_CONTROLUNAVAIL, plain->GetFrequency(&frequency));
    }
}

// A stopped buffer has both cursors at its position; a playing one has the write cursor ahead
// of the play cursor, and both move on as the device plays.
TEST_F(DirectSound, CursorsAdvanceWithTheWriteCursorAhead)
{
    const DWORD size = 44100;  // a second of 16-bit mono at 22.05 kHz
    LPDIRECTSOUNDBUFFER buffer = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(size, 0));
    ASSERT_NE(buffer, nullptr);
    // 7 is odd, so it can't be the start of a 2-byte frame; a cursor left unwritten would show up
    // against the even values expected.
    DWORD play = 7, write = 7;
    EXPECT_HR(DS_OK, buffer->GetCurrentPosition(nullptr, nullptr));
    ASSERT_HR(DS_OK, buffer->GetCurrentPosition(&play, &write));
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    // Byte 101 is the second byte of the frame that starts at 100, so the position goes down to
    // 100.
    ASSERT_HR(DS_OK, buffer->SetCurrentPosition(101));
    ASSERT_HR(DS_OK, buffer->GetCurrentPosition(&play, &write));
    EXPECT_EQ(play, 100u) << "the start of the frame";
    EXPECT_EQ(write, 100u);

    ASSERT_HR(DS_OK, buffer->SetCurrentPosition(0));
    ASSERT_HR(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
    // Until the write cursor leads (the device's next pass), at most a few seconds.
    for (int i = 0; i < 2000 && write == play; ++i) {
        Sleep(1);
        // An assertion that fails here returns from the whole test, so the loop doesn't go on with
        // stale cursors. Once write differs from play the loop ends.
        ASSERT_HR(DS_OK, buffer->GetCurrentPosition(&play, &write));
    }
    // The size is added before subtracting so that the unsigned result stays right when the write
    // cursor has wrapped: play 44000 and write 200 give (200 + 44100 - 44000) % 44100 = 300.
    const DWORD lead = (write + size - play) % size;
    EXPECT_GT(lead, 0u) << "play " << play << ", write " << write;
    // A quarter of the buffer is 11025 bytes, a quarter of a second. The bound also catches a
    // write cursor behind the play cursor, whose lead modulo the size would come out close to
    // 44100.
    EXPECT_LT(lead, size / 4) << "play " << play << ", write " << write;
    EXPECT_EQ(play % 2, 0u);
    EXPECT_EQ(write % 2, 0u);
    const DWORD first = play;
    DWORD later = first;
    // The loop looks for a different position, not a larger one, because a looping buffer's play
    // cursor may wrap to a smaller offset between two reads.
    for (int i = 0; i < 2000 && later == first; ++i) {
        Sleep(1);
        ASSERT_HR(DS_OK, buffer->GetCurrentPosition(&later, nullptr));
    }
    EXPECT_NE(later, first) << "the play cursor moves on";

    ASSERT_HR(DS_OK, buffer->Stop());
    ASSERT_HR(DS_OK, buffer->GetCurrentPosition(&play, &write));
    EXPECT_EQ(play, write) << "stopped";
    EXPECT_LT(play, size);
}

// Streaming: Lock from the write cursor takes the bytes there, wrapping into the second part.
TEST_F(DirectSound, StreamingLocksFromTheWriteCursorAcrossTheWrap)
{
    const DWORD size = 8820;  // 0.1 s of 16-bit mono at 44.1 kHz
    LPDIRECTSOUNDBUFFER buffer =
        Make(Pcm(1, 44100, 16), std::vector<unsigned char>(size, 0), DSBCAPS_GETCURRENTPOSITION2);
    ASSERT_NE(buffer, nullptr);
    void* base = nullptr;
    DWORD all = 0;
    // Locks the whole buffer just to learn where its memory starts. After the Unlock the address
    // serves for working out offsets, not for reading or writing samples.
    ASSERT_HR(DS_OK, buffer->Lock(0, 0, &base, &all, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    ASSERT_HR(DS_OK, buffer->Unlock(base, all, nullptr, 0));
    auto offsetOf = [&](void* part) {
        return static_cast<DWORD>(static_cast<unsigned char*>(part) -
                                  static_cast<unsigned char*>(base));
    };

    // The buffer is stopped, so its write cursor stands at the position set here, 8720, which is
    // 100 bytes before the end.
    ASSERT_HR(DS_OK, buffer->SetCurrentPosition(size - 100));
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    // Of the 300 bytes from 8720, 100 reach the end of the buffer and the other 200 continue at
    // its start, which is why the second part must equal base.
    ASSERT_HR(DS_OK,
              buffer->Lock(0, 300, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR));
    EXPECT_EQ(offsetOf(part1), size - 100) << "the offset given is not used";
    EXPECT_EQ(bytes1, 100u);
    EXPECT_EQ(part2, base);
    EXPECT_EQ(bytes2, 200u);
    ASSERT_HR(DS_OK, buffer->Unlock(part1, bytes1, part2, bytes2));
    // With DSBLOCK_ENTIREBUFFER the byte count of 0 is not used either: the parts together cover
    // all 8820 bytes, starting at 8720 and going round to it again.
    ASSERT_HR(DS_OK, buffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2,
                                  DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER));
    EXPECT_EQ(offsetOf(part1), size - 100);
    EXPECT_EQ(bytes1 + bytes2, size) << "the whole buffer from the write cursor";
    EXPECT_EQ(part2, base);
    ASSERT_HR(DS_OK, buffer->Unlock(part1, bytes1, part2, bytes2));

    // While it plays, what is locked from the write cursor lies ahead of the play cursor.
    ASSERT_HR(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
    // Twenty rounds with 5 ms between them last about as long as the 0.1 s buffer, in real time,
    // so the locked piece moves through it. Each piece of 882 bytes is 10 ms of sound.
    for (int round = 0; round < 20; ++round) {
        DWORD play = 0;
        // Read before the Lock, so the play cursor may have moved a little by the time the part is
        // given; the check below leaves room for that.
        ASSERT_HR(DS_OK, buffer->GetCurrentPosition(&play, nullptr));
        ASSERT_HR(DS_OK,
                  buffer->Lock(0, 882, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR));
        // Distance round the buffer: a part at offset 50 with the play cursor at 8800 is (50 +
        // 8820 - 8800) % 8820 = 70 bytes ahead.
        const DWORD ahead = (offsetOf(part1) + size - play) % size;
        EXPECT_LT(ahead, size / 2) << "round " << round << ": play " << play;
        EXPECT_EQ(bytes1 + bytes2, 882u);
        std::memset(part1, 0, bytes1);
        // The second part is null in the rounds where the piece doesn't reach the end of the
        // buffer.
        if (part2) std::memset(part2, 0, bytes2);
        ASSERT_HR(DS_OK, buffer->Unlock(part1, bytes1, part2, bytes2));
        Sleep(5);
    }
    ASSERT_HR(DS_OK, buffer->Stop());
}

// A duplicate shares the samples, starts stopped at the start with the original's format,
// flags and control values, and plays, stops and is changed on its own.
TEST_F(DirectSound, DuplicatesShareTheSamplesAndPlayOnTheirOwn)
{
    // The notify flag is added so that the duplicate can be asked for IDirectSoundNotify, which a
    // buffer made without it refuses.
    const DWORD flags = kBankFlags | DSBCAPS_CTRLPOSITIONNOTIFY;
    LPDIRECTSOUNDBUFFER original =
        Make(Pcm(1, 22050, 16), std::vector<unsigned char>(4410, 0x10), flags);
    ASSERT_NE(original, nullptr);
    LPDIRECTSOUNDBUFFER duplicate = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
    EXPECT_HR(DSERR_INVALIDPARAM, sound->DuplicateSoundBuffer(nullptr, &duplicate));
    EXPECT_HR(DSERR_INVALIDPARAM, sound->DuplicateSoundBuffer(original, nullptr));

    // The original is given a volume, a position and a playing state unlike a new buffer's. The
    // duplicate must take over the first and neither of the others.
    ASSERT_HR(DS_OK, original->SetVolume(-500));
    ASSERT_HR(DS_OK, original->SetCurrentPosition(200));
    ASSERT_HR(DS_OK, original->Play(0, 0, DSBPLAY_LOOPING));
    ASSERT_HR(DS_OK, sound->DuplicateSoundBuffer(original, &duplicate));
    ASSERT_NE(duplicate, nullptr);
    ASSERT_NE(duplicate, original);
    EXPECT_EQ(Status(duplicate), 0u) << "stopped";
    DWORD play = 7, write = 7;
    ASSERT_HR(DS_OK, duplicate->GetCurrentPosition(&play, &write));
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    LONG volume = 0;
    ASSERT_HR(DS_OK, duplicate->GetVolume(&volume));
    EXPECT_EQ(volume, -500);
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_HR(DS_OK, duplicate->GetCaps(&caps));
    EXPECT_EQ(caps.dwFlags, flags | DSBCAPS_LOCSOFTWARE);
    EXPECT_EQ(caps.dwBufferBytes, 4410u);
    void* notify = nullptr;
    ASSERT_HR(DS_OK, duplicate->QueryInterface(IID_IDirectSoundNotify, &notify));
    // Getting the interface is the whole check, so the reference is given back at once.
    static_cast<IUnknown*>(notify)->Release();

    void* a = nullptr;
    void* b = nullptr;
    DWORD bytesA = 0, bytesB = 0;
    // Both buffers lock the same 4 bytes at offset 0; equal addresses mean that a write through
    // one is heard through the other.
    ASSERT_HR(DS_OK, original->Lock(0, 4, &a, &bytesA, nullptr, nullptr, 0));
    ASSERT_HR(DS_OK, duplicate->Lock(0, 4, &b, &bytesB, nullptr, nullptr, 0));
    EXPECT_EQ(a, b) << "one memory";
    original->Unlock(a, bytesA, nullptr, 0);
    duplicate->Unlock(b, bytesB, nullptr, 0);

    ASSERT_HR(DS_OK, duplicate->SetVolume(-1000));
    ASSERT_HR(DS_OK, original->GetVolume(&volume));
    EXPECT_EQ(volume, -500) << "the original keeps its own";
    ASSERT_HR(DS_OK, original->Stop());
    EXPECT_EQ(original->Release(), 0u) << "the duplicate outlives its original";
    // The released original has to leave the fixture's list, since its pointer is dead. It is the
    // first entry because it is the one buffer this test got from Make.
    buffers.erase(buffers.begin());
    ASSERT_HR(DS_OK, duplicate->Play(0, 0, 0));
    EXPECT_EQ(Status(duplicate), DSBSTATUS_PLAYING);
    EXPECT_TRUE(WaitForStop(duplicate, 5000)) << "and plays to its end";

    LPDIRECTSOUNDBUFFER again = nullptr;
    // Made after the original is gone, so a duplicate must hold all that a further duplicate
    // needs. Neither came from Make, so the test releases both itself.
    ASSERT_HR(DS_OK, sound->DuplicateSoundBuffer(duplicate, &again)) << "a duplicate's duplicate";
    EXPECT_EQ(again->Release(), 0u);
    EXPECT_EQ(duplicate->Release(), 0u);
}

}  // namespace
