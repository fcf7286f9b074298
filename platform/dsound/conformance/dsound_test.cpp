// DirectSound through its public interface, on both builds: DirectSoundCreate's arguments, the
// formats and records CreateSoundBuffer takes or refuses, the setters' ranges and controls,
// Lock and Unlock, interfaces and reference counts, and the status of buffers that play on the
// real device (under Wine with ALSA's null device it runs faster than real time, so only order
// and stopping are checked, never durations).
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "dsound_conformance.h"
#include "support/conformance.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An id that stands for nothing DirectSound knows. It serves as an absent device for
// DirectSoundCreate and as an unsupported interface for QueryInterface.
const GUID kOtherIid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// WAVEFORMATEXTENSIBLE as Windows documents it: the format block, 22 more bytes (cbSize), the
// valid bits, the speaker mask and the sample type's GUID.
#pragma pack(push, 1)
struct Extensible {
    WAVEFORMATEX format;
    WORD validBits;
    DWORD channelMask;
    GUID subFormat;
};
#pragma pack(pop)
// 18 bytes of WAVEFORMATEX, 2 of valid bits, 4 of mask and 16 of GUID make 40. The tests pass
// these raw bytes as a format, so padding would shift the fields a reader finds.
static_assert(sizeof(Extensible) == 40, "WAVEFORMATEXTENSIBLE is 40 bytes");

const WORD kTagFloat = 3;
const WORD kTagExtensible = 0xFFFE;
// In the three subtypes the first field carries the plain format tag, 1 for PCM, 3 for float and 2
// for ADPCM, and the rest is the same.
const GUID kSubtypePcm = {
    0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const GUID kSubtypeFloat = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const GUID kSubtypeAdpcm = {
    0x00000002, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Builds an extensible format at 44.1 kHz. A zero for validBits or mask means "the usual one": all
// the container's bits, and a mask that fits the channel count. A case that needs 24 bits in a
// 32-bit container passes 24 explicitly.
Extensible MakeExtensible(WORD channels, WORD bits, const GUID& subFormat, WORD validBits = 0,
                          DWORD mask = 0)
{
    Extensible e = {};
    e.format = Pcm(channels, 44100, bits, kTagExtensible);
    // Set after the assignment above, which replaces the whole format block. The 22 counts the
    // bytes that follow the block, 40 - 18.
    e.format.cbSize = 22;
    e.validBits = validBits ? validBits : bits;
    // Mono gets the front centre speaker and stereo front left and right. Other counts get that
    // many lowest bits: six channels give (1 << 6) - 1 = 0x3F.
    e.channelMask = mask ? mask
                         : (channels == 1   ? 0x4u
                            : channels == 2 ? 0x3u
                                            : (1u << channels) - 1);
    e.subFormat = subFormat;
    return e;
}

using DirectSound = DirectSoundFixture;

// A plain TEST without the fixture, which has a DirectSound object of its own: here the test
// itself decides how many objects are open at each step.
TEST(DirectSoundCreate, ArgumentsAndTheDefaultDevice)
{
    // Starts as a non-null value that is no real object, so the null checks below prove that a
    // failed call clears the pointer.
    LPDIRECTSOUND sound = reinterpret_cast<LPDIRECTSOUND>(1);
    EXPECT_HR(DSERR_INVALIDPARAM, DirectSoundCreate(nullptr, nullptr, nullptr));
    // Any non-null address will do as the outer object, since both results named below are
    // refusals; it doesn't point to a real IUnknown.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&sound);
    KNOWN_DIFFERENCE_WINE("DirectSoundCreate function (dsound.h)",
                          "Wine gives DSERR_INVALIDPARAM for an outer object; DirectSound "
                          "documents DSERR_NOAGGREGATION")
    {
        EXPECT_HR(DSERR_NOAGGREGATION, DirectSoundCreate(nullptr, &sound, outer));
    }
    EXPECT_EQ(sound, nullptr);
    const GUID other = kOtherIid;
    // Set to non-null again, because after the check above a null would prove nothing about the
    // next call.
    sound = reinterpret_cast<LPDIRECTSOUND>(1);
    EXPECT_HR(DSERR_INVALIDPARAM, DirectSoundCreate(&other, &sound, nullptr)) << "no such device";
    EXPECT_EQ(sound, nullptr);

    ASSERT_HR(DS_OK, DirectSoundCreate(nullptr, &sound, nullptr));
    LPDIRECTSOUND second = nullptr;
    // The first object is still held here, so opening the default device must not shut out a
    // second one in the same process.
    ASSERT_HR(DS_OK, DirectSoundCreate(nullptr, &second, nullptr)) << "two objects at once";
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(sound->Release(), 0u);
    ASSERT_HR(DS_OK, DirectSoundCreate(nullptr, &sound, nullptr))
        << "the device opens again once released";
    EXPECT_EQ(sound->Release(), 0u);
}

// Every level is taken, also values outside the four named ones.
TEST_F(DirectSound, CooperativeLevels)
{
    // The window handle is null throughout, and that is accepted too. The named levels run from 1
    // to 4, so 0 and 5 are the values just outside them.
    for (DWORD level : {DWORD(DSSCL_NORMAL), DWORD(DSSCL_PRIORITY), DWORD(DSSCL_EXCLUSIVE),
                        DWORD(DSSCL_WRITEPRIMARY), DWORD(0), DWORD(5)})
        EXPECT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, level)) << level;
}

// One format, the buffer size to ask for and the result expected. The format is kept as bytes so
// that one table can hold both the 18-byte WAVEFORMATEX and the 40-byte Extensible.
struct FormatCase {
    const char* what;
    std::vector<unsigned char> format;  // the format block's bytes
    DWORD bytes;
    HRESULT result;
};

// Copies the object's bytes as they lie in memory, so T has to be a plain structure without
// pointers to data of its own.
template <typename T>
std::vector<unsigned char> BytesOf(const T& value)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    return std::vector<unsigned char>(p, p + sizeof(value));
}

// Takes the format by value and changes the copy, so the shared mono16 stays as it is for the
// other cases. The change is a plain function pointer, so the lambdas passed in can't capture.
WAVEFORMATEX With(WAVEFORMATEX f, void (*change)(WAVEFORMATEX&))
{
    change(f);
    return f;
}

// The same for an extensible format, whose change may also reach the fields after the format
// block.
Extensible WithEx(Extensible e, void (*change)(Extensible&))
{
    change(e);
    return e;
}

// Runs one table of formats through Create. Each row must give its exact result, and the pointer
// must be a new buffer on success and null on refusal.
TEST_F(DirectSound, CreateSoundBufferTakesTheFormatsItMixesAndRefusesNonsense)
{
    // The base for most one-field changes: 2-byte frames and 44100 bytes a second. With one field
    // altered, the result can be put down to that field.
    const WAVEFORMATEX mono16 = Pcm(1, 22050, 16);
    // Some neighbouring rows differ on purpose. A byte rate of 7 is taken but 0 is refused; rates
    // of 1 or 1000000 are taken although SetFrequency would refuse them; ADPCM as a plain tag
    // gives DSERR_UNSUPPORTED, but as an extensible subtype DSERR_INVALIDPARAM.
    const FormatCase cases[] = {
        {"16-bit mono", BytesOf(mono16), 1000, DS_OK},
        {"8-bit stereo", BytesOf(Pcm(2, 11025, 8)), 1000, DS_OK},
        {"24-bit mono", BytesOf(Pcm(1, 22050, 24)), 999, DS_OK},
        {"24-bit stereo", BytesOf(Pcm(2, 48000, 24)), 1200, DS_OK},
        {"32-bit mono", BytesOf(Pcm(1, 22050, 32)), 1000, DS_OK},
        {"IEEE float, 32 bits", BytesOf(Pcm(1, 22050, 32, kTagFloat)), 1000, DS_OK},
        {"IEEE float, 64 bits", BytesOf(Pcm(2, 22050, 64, kTagFloat)), 1600, DS_OK},
        {"three channels", BytesOf(Pcm(3, 22050, 16)), 1200, DS_OK},
        {"six channels", BytesOf(Pcm(6, 44100, 16)), 1200, DS_OK},
        {"eight channels of 8 bits", BytesOf(Pcm(8, 44100, 8)), 1200, DS_OK},
        {"extensible PCM, 16 bits stereo", BytesOf(MakeExtensible(2, 16, kSubtypePcm)), 1200,
         DS_OK},
        {"extensible PCM, 24 bits in 32", BytesOf(MakeExtensible(2, 32, kSubtypePcm, 24)), 1200,
         DS_OK},
        {"extensible float, six channels", BytesOf(MakeExtensible(6, 32, kSubtypeFloat, 0, 0x3F)),
         2400, DS_OK},
        {"the lowest rate", BytesOf(Pcm(1, 100, 16)), 1000, DS_OK},
        {"the highest rate", BytesOf(Pcm(2, 200000, 16)), 1000, DS_OK},
        {"a part frame at the end", BytesOf(mono16), 1001, DS_OK},
        {"the smallest buffer", BytesOf(mono16), DSBSIZE_MIN, DS_OK},
        {"too small", BytesOf(mono16), DSBSIZE_MIN - 1, DSERR_INVALIDPARAM},
        {"too large", BytesOf(mono16), DSBSIZE_MAX + 1u, DSERR_INVALIDPARAM},
        {"no channels", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.nChannels = 0; })), 1000,
         DSERR_INVALIDPARAM},
        {"no block align", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.nBlockAlign = 0; })), 1000,
         DSERR_INVALIDPARAM},
        {"a wrong block align", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.nBlockAlign = 4; })),
         1000, DSERR_INVALIDPARAM},
        {"a wrong byte rate", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 7; })),
         1000, DS_OK},
        {"no byte rate", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 0; })),
         1000, DSERR_INVALIDPARAM},
        {"8 bits, no byte rate",
         BytesOf(With(Pcm(2, 11025, 8), [](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 0; })), 1000,
         DSERR_INVALIDPARAM},
        {"12-bit samples", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.wBitsPerSample = 12; })),
         1000, DSERR_INVALIDPARAM},
        {"0-bit samples", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.wBitsPerSample = 0; })),
         1000, DSERR_INVALIDPARAM},
        {"rate 0", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.nSamplesPerSec = 0; })), 1000,
         DSERR_INVALIDPARAM},
        {"rate 1", BytesOf(Pcm(1, 1, 16)), 1000, DS_OK},
        {"below the lowest rate", BytesOf(Pcm(1, 99, 16)), 1000, DS_OK},
        {"above the highest rate", BytesOf(Pcm(1, 200001, 16)), 1000, DS_OK},
        {"a million samples a second", BytesOf(Pcm(2, 1000000, 16)), 1000, DS_OK},
        {"IEEE float, 16 bits", BytesOf(Pcm(1, 22050, 16, kTagFloat)), 1000, DS_OK},
        {"IEEE float, 8 bits", BytesOf(Pcm(1, 22050, 8, kTagFloat)), 1000, DS_OK},
        {"PCM, 40 bits", BytesOf(Pcm(1, 22050, 40)), 1000, DS_OK},
        {"PCM, 64 bits", BytesOf(Pcm(1, 22050, 64)), 1000, DS_OK},
        {"PCM, 128 bits", BytesOf(Pcm(1, 22050, 128)), 1600, DS_OK},
        {"255 channels", BytesOf(Pcm(255, 8000, 8)), 2550, DS_OK},
        {"extensible float of 16 bits", BytesOf(MakeExtensible(2, 16, kSubtypeFloat)), 1200, DS_OK},
        {"ADPCM", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.wFormatTag = 2; })), 1000,
         DSERR_UNSUPPORTED},
        {"format tag 0", BytesOf(With(mono16, [](WAVEFORMATEX& f) { f.wFormatTag = 0; })), 1000,
         DSERR_UNSUPPORTED},
        {"extensible ADPCM", BytesOf(MakeExtensible(2, 16, kSubtypeAdpcm)), 1200,
         DSERR_INVALIDPARAM},
        {"extensible, cbSize 0",
         BytesOf(WithEx(MakeExtensible(2, 16, kSubtypePcm),
                        [](Extensible& e) { e.format.cbSize = 0; })),
         1200, DSERR_INVALIDPARAM},
        {"extensible, more valid bits than the container",
         BytesOf(MakeExtensible(2, 16, kSubtypePcm, 24)), 1200, DSERR_INVALIDPARAM},
        {"no bytes", BytesOf(mono16), 0, DSERR_INVALIDPARAM},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A non-null start makes the null check for refused formats mean something.
        LPDIRECTSOUNDBUFFER buffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
        std::vector<unsigned char> block = c.format;
        // Pads with zeros, so a plain 18-byte format that is read as a longer one meets zeros
        // inside the block and not memory past its end. The max keeps a block longer than 64 bytes
        // whole.
        block.resize(std::max<size_t>(block.size(), 64));  // room for what a reader may look at
        EXPECT_HR(c.result,
                  Create(reinterpret_cast<const WAVEFORMATEX*>(block.data()), c.bytes, &buffer));
        if (c.result == DS_OK) {
            ASSERT_NE(buffer, nullptr);
            // Create leaves the buffer to its caller. A count of 0 also shows that creating it
            // gave out a single reference.
            EXPECT_EQ(buffer->Release(), 0u);
        } else {
            EXPECT_EQ(buffer, nullptr) << "a refused buffer leaves a null pointer";
        }
    }
}

// Keeps the format and the 1000 bytes fixed and varies the record's size and flags, then calls
// CreateSoundBuffer directly for the arguments that the Create helper fills in itself.
TEST_F(DirectSound, CreateSoundBufferChecksTheRecord)
{
    const WAVEFORMATEX mono16 = Pcm(1, 22050, 16);
    // Sizes are matched exactly, not as a minimum: 20 and 36 are taken while 24, between them, is
    // refused, and so is a record 4 bytes longer than the real one. 36 is five 4-byte fields and a
    // 16-byte GUID, as the record is with 32-bit pointers.
    const struct {
        const char* what;
        DWORD size;
        DWORD flags;
        HRESULT result;
    } cases[] = {
        {"the record's size", sizeof(DSBUFFERDESC), kBankFlags, DS_OK},
        {"the 32-bit Windows record size", 36, kBankFlags, DS_OK},
        {"the DirectX 3 record without the 3D algorithm", 20, kBankFlags, DS_OK},
        {"no control flags", sizeof(DSBUFFERDESC), DSBCAPS_STATIC, DS_OK},
        {"every control flag", sizeof(DSBUFFERDESC),
         kBankFlags | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2, DS_OK},
        {"deferred placement", sizeof(DSBUFFERDESC), DSBCAPS_LOCDEFER, DS_OK},
        {"software mixing", sizeof(DSBUFFERDESC), DSBCAPS_LOCSOFTWARE, DS_OK},
        {"hardware mixing, which there is none of", sizeof(DSBUFFERDESC), DSBCAPS_LOCHARDWARE,
         DSERR_UNSUPPORTED},
        {"size 0", 0, kBankFlags, DSERR_INVALIDPARAM},
        {"another record size", 24, kBankFlags, DSERR_INVALIDPARAM},
        {"a larger record", sizeof(DSBUFFERDESC) + 4, kBankFlags, DSERR_INVALIDPARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LPDIRECTSOUNDBUFFER buffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
        EXPECT_HR(c.result, Create(&mono16, 1000, &buffer, c.flags, c.size));
        // Unlike the table of formats, a refusal here is judged by its result alone and the
        // pointer is not looked at.
        if (c.result == DS_OK) {
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(buffer->Release(), 0u);
        }
    }

    // A record filled in by hand, valid but for its missing format. Each call below has one thing
    // wrong, so the format is put in before the null output pointer is tried.
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = 100;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    EXPECT_HR(DSERR_INVALIDPARAM, sound->CreateSoundBuffer(&desc, &buffer, nullptr)) << "no format";
    EXPECT_HR(DSERR_INVALIDPARAM, sound->CreateSoundBuffer(nullptr, &buffer, nullptr));
    // The record's field is a pointer to non-const, hence the cast.
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(&mono16);
    EXPECT_HR(DSERR_INVALIDPARAM, sound->CreateSoundBuffer(&desc, nullptr, nullptr));
    KNOWN_DIFFERENCE_WINE("IDirectSound8::CreateSoundBuffer method (dsound.h)",
                          "Wine ignores the outer object and makes the buffer; DirectSound "
                          "documents DSERR_NOAGGREGATION")
    {
        // Cleared so that what the pointer holds afterwards can come from this call alone.
        buffer = nullptr;
        EXPECT_HR(DSERR_NOAGGREGATION,
                  sound->CreateSoundBuffer(&desc, &buffer, reinterpret_cast<IUnknown*>(&desc)));
        EXPECT_EQ(buffer, nullptr);
    }
    // If the call made a buffer in spite of the outer object, it is given back here; after a
    // refusal the pointer is null and there is nothing to release.
    if (buffer) buffer->Release();
}

TEST_F(DirectSound, ThreeDBuffersPlayAsAnyOther)
{
    // A 3D buffer, mono or stereo, is made and plays as any other.
    const WAVEFORMATEX mono16 = Pcm(1, 22050, 16);
    // Stereo has its own pass because a 3D source is a single point, so two channels are the case
    // that might be refused.
    const WAVEFORMATEX stereo16 = Pcm(2, 22050, 16);
    for (const WAVEFORMATEX* format : {&mono16, &stereo16}) {
        SCOPED_TRACE(format->nChannels);
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        // The 2000 bytes are 1000 mono frames or 500 stereo ones, about 45 and 23 ms, so the wait
        // of 5 seconds is a generous limit and not a measure.
        ASSERT_HR(DS_OK, Create(format, 2000, &buffer, DSBCAPS_STATIC | DSBCAPS_CTRL3D));
        EXPECT_HR(DS_OK, buffer->Play(0, 0, 0));
        EXPECT_TRUE(WaitForStop(buffer, 5000));
        buffer->Release();
    }
}

// Locks each new buffer before anything is written to it, so the bytes compared are those that
// creation left there.
TEST_F(DirectSound, ANewBufferIsSilence)
{
    // 8-bit PCM is unsigned and rests at its midpoint, 0x80. The wider PCM formats are signed and
    // rest at 0, and a float 0.0 is all zero bits as well.
    const struct {
        WAVEFORMATEX format;
        unsigned char silence;
    } cases[] = {
        {Pcm(1, 44100, 8), 0x80},
        {Pcm(1, 44100, 16), 0x00},
        {Pcm(2, 44100, 24), 0x00},
        {Pcm(1, 44100, 32, kTagFloat), 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format.wBitsPerSample));
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        // 96 bytes are whole frames in all four formats (96, 48, 16 and 24 frames), so rounding up
        // plays no part in this test.
        ASSERT_HR(DS_OK, Create(&c.format, 96, &buffer));
        void* part1 = nullptr;
        DWORD bytes1 = 0;
        ASSERT_EQ(buffer->Lock(0, 96, &part1, &bytes1, nullptr, nullptr, 0), DS_OK);
        EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(part1),
                                             static_cast<unsigned char*>(part1) + 96),
                  std::vector<unsigned char>(96, c.silence));
        buffer->Unlock(part1, bytes1, nullptr, 0);
        buffer->Release();
    }
}

// A size that ends inside a frame is rounded up to whole frames of silence, so even a buffer
// smaller than one frame holds one; such buffers play once to their end and play looping.
TEST_F(DirectSound, ASizeEndingInsideAFrameIsRoundedUpToWholeFrames)
{
    // Each size goes up to the next multiple of the frame: 6 channels of 16 bits make 12-byte
    // frames, so 4 becomes 12 and 13 becomes 24, while 4 bytes of 16-bit mono are two whole frames
    // and stay.
    const struct {
        WAVEFORMATEX format;
        DWORD bytes;
        DWORD rounded;
    } cases[] =
        {
            {Pcm(6, 22050, 16), 4, 12},  // less than one frame
            {Pcm(3, 22050, 8), 5, 6},    {Pcm(2, 22050, 24), 7, 12},
            {Pcm(6, 22050, 16), 13, 24}, {Pcm(1, 22050, 16), 1001, 1002},
            {Pcm(1, 22050, 16), 4, 4},  // whole frames stay as they are
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.format.nChannels << " channels of " << c.format.wBitsPerSample
                     << " bits, " << c.bytes << " bytes");
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        ASSERT_HR(DS_OK, Create(&c.format, c.bytes, &buffer));
        // Create doesn't go through Make, so the buffer is put into the fixture's list by hand;
        // the assertions below may leave the test early.
        buffers.push_back(buffer);
        void* part1 = nullptr;
        DWORD bytes1 = 0;
        // Only the bytes asked for are locked and filled with 0x11. The added tail is left
        // untouched, so what it holds later is what creation put there.
        ASSERT_HR(DS_OK, buffer->Lock(0, c.bytes, &part1, &bytes1, nullptr, nullptr, 0));
        std::memset(part1, 0x11, bytes1);
        buffer->Unlock(part1, bytes1, nullptr, 0);
        ASSERT_HR(DS_OK,
                  buffer->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
        ASSERT_EQ(bytes1, c.rounded);
        const auto* bytes = static_cast<const unsigned char*>(part1);
        const unsigned char silence = c.format.wBitsPerSample == 8 ? 0x80 : 0x00;
        // Compares the tail from the requested size to the rounded one. 5 bytes of 3-channel 8-bit
        // sound leave one byte, which must be 0x80; for sizes of whole frames both vectors are
        // empty.
        EXPECT_EQ(std::vector<unsigned char>(bytes + c.bytes, bytes + bytes1),
                  std::vector<unsigned char>(c.rounded - c.bytes, silence));
        buffer->Unlock(part1, bytes1, nullptr, 0);

        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        Sleep(100);  // the mixer goes round the buffer many times
        EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
        ASSERT_EQ(buffer->Stop(), DS_OK);
        // Stop leaves the position where the loop had got to, so it is set back for the single
        // play to cover the whole sound.
        ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        EXPECT_TRUE(WaitForStop(buffer, 5000)) << "played once it ends";
    }
}

// Tries the values at each range's two ends and just beyond them, then shows that a buffer made
// without the controls refuses values that are otherwise in range.
TEST_F(DirectSound, SettersKeepToTheirRangesAndControls)
{
    LPDIRECTSOUNDBUFFER buffer = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(200, 0x10));
    ASSERT_NE(buffer, nullptr);
    // The calls are made while this table is being built, in the order of its rows, and the loop
    // below just compares results. Each accepted value replaces the one before it, so moving rows
    // changes the state that later calls meet.
    const struct {
        const char* what;
        HRESULT result;
        HRESULT expected;
    } cases[] = {
        {"volume 0", buffer->SetVolume(DSBVOLUME_MAX), DS_OK},
        {"volume -10000", buffer->SetVolume(DSBVOLUME_MIN), DS_OK},
        {"volume 1", buffer->SetVolume(1), DSERR_INVALIDPARAM},
        {"volume -10001", buffer->SetVolume(-10001), DSERR_INVALIDPARAM},
        {"pan -10000", buffer->SetPan(DSBPAN_LEFT), DS_OK},
        {"pan 10000", buffer->SetPan(DSBPAN_RIGHT), DS_OK},
        {"pan 10001", buffer->SetPan(10001), DSERR_INVALIDPARAM},
        {"pan -10001", buffer->SetPan(-10001), DSERR_INVALIDPARAM},
        {"frequency 100", buffer->SetFrequency(DSBFREQUENCY_MIN), DS_OK},
        {"frequency 200000", buffer->SetFrequency(DSBFREQUENCY_MAX), DS_OK},
        {"frequency 0 (the original)", buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK},
        {"frequency 99", buffer->SetFrequency(99), DSERR_INVALIDPARAM},
        {"frequency 200001", buffer->SetFrequency(200001), DSERR_INVALIDPARAM},
        {"position in the last byte", buffer->SetCurrentPosition(199), DS_OK},
        {"position at the end", buffer->SetCurrentPosition(200), DS_OK},
        {"position past the end", buffer->SetCurrentPosition(0xFFFFFFFF), DS_OK},
        {"status into nothing", buffer->GetStatus(nullptr), DSERR_INVALIDPARAM},
    };
    for (const auto& c : cases) EXPECT_HR(c.expected, c.result) << c.what;

    LPDIRECTSOUNDBUFFER plain =
        Make(Pcm(1, 22050, 16), std::vector<unsigned char>(100), DSBCAPS_STATIC);
    ASSERT_NE(plain, nullptr);
    // 0 and 22050 are legal values and equal to what the buffer already has, so the missing
    // control is the one reason to refuse them.
    EXPECT_HR(DSERR_CONTROLUNAVAIL, plain->SetVolume(0));
    EXPECT_HR(DSERR_CONTROLUNAVAIL, plain->SetPan(0));
    EXPECT_HR(DSERR_CONTROLUNAVAIL, plain->SetFrequency(22050));
}

// Goes through Lock with ranges that fit, wrap or overrun, then through Unlock with ranges that
// were never locked in that shape.
TEST_F(DirectSound, LockGivesTheBytesFromTheOffsetWrappingIntoTheSecondPart)
{
    // 8-bit mono has one-byte frames, so each offset is a frame start and the numbers in the table
    // are plain byte counts.
    LPDIRECTSOUNDBUFFER buffer = Make(Pcm(1, 22050, 8), std::vector<unsigned char>(100, 0x11));
    ASSERT_NE(buffer, nullptr);
    // In the wrapping row, 20 bytes from offset 90 are 10 up to the end at 100 and 10 more from
    // the start. A lock that ends exactly at 100 has no second part.
    const struct {
        const char* what;
        DWORD offset, bytes, flags;
        bool secondPart;
        DWORD first, second;
    } cases[] = {
        {"the whole buffer", 0, 100, 0, true, 100, 0},
        {"inside", 10, 20, 0, true, 20, 0},
        {"to the end", 90, 10, 0, true, 10, 0},
        {"wrapping", 90, 20, 0, true, 10, 10},
        {"DSBLOCK_ENTIREBUFFER", 0, 0, DSBLOCK_ENTIREBUFFER, true, 100, 0},
    };
    unsigned char* base = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        void* part1 = nullptr;
        // Both start with values that Lock must overwrite: without a wrap the second part has to
        // come back as null with 0 bytes, not be left alone.
        void* part2 = reinterpret_cast<void*>(1);
        DWORD bytes1 = 0, bytes2 = 77;
        ASSERT_HR(DS_OK,
                  buffer->Lock(c.offset, c.bytes, &part1, &bytes1, c.secondPart ? &part2 : nullptr,
                               c.secondPart ? &bytes2 : nullptr, c.flags));
        // Taken from the first row and kept, so the later rows also check that the samples stay at
        // one address from lock to lock.
        if (!base) base = static_cast<unsigned char*>(part1) - c.offset;
        EXPECT_EQ(part1, base + c.offset);
        EXPECT_EQ(bytes1, c.first);
        if (c.secondPart) {
            EXPECT_EQ(bytes2, c.second);
            EXPECT_EQ(part2, c.second ? static_cast<void*>(base) : nullptr);
        }
        EXPECT_HR(DS_OK, buffer->Unlock(part1, bytes1, c.secondPart ? part2 : nullptr,
                                        c.secondPart ? bytes2 : 0));
    }
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    // Offset 100 is one past the last byte. An offset outside the buffer is refused and not
    // wrapped, unlike a position given to SetCurrentPosition.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->Lock(100, 1, &part1, &bytes1, nullptr, nullptr, 0));
    // A lock may go round the end but not cover a byte twice, so 101 bytes of a 100-byte buffer
    // are too many.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->Lock(0, 101, &part1, &bytes1, nullptr, nullptr, 0));
    void* part2 = reinterpret_cast<void*>(1);
    DWORD bytes2 = 77;
    bytes1 = 77;
    // Zero bytes without DSBLOCK_ENTIREBUFFER succeed and clear both counts, where one might
    // expect an error.
    EXPECT_HR(DS_OK, buffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, 0)) << "nothing locked";
    EXPECT_EQ(bytes1, 0u);
    EXPECT_EQ(part2, nullptr);
    EXPECT_EQ(bytes2, 0u);
    EXPECT_HR(DS_OK, buffer->Unlock(part1, 0, nullptr, 0));

    // Unlock looks only at whether the parts lie inside the buffer.
    EXPECT_HR(DS_OK, buffer->Unlock(base, 100, nullptr, 0));
    // These two ranges were not handed out by a Lock and don't follow from one another, yet both
    // lie inside the buffer and so are accepted.
    EXPECT_HR(DS_OK, buffer->Unlock(base + 10, 10, base + 20, 10));
    EXPECT_HR(DS_OK, buffer->Unlock(nullptr, 0, nullptr, 0));
    // Starts inside but ends at 101, one byte too far.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->Unlock(base + 1, 100, nullptr, 0)) << "past the end";
    // The length of 0 doesn't help: the start must itself be inside, and offset 100 is not.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->Unlock(base + 100, 0, nullptr, 0)) << "outside";
}

// A position is taken modulo the buffer's size and starts its frame; Lock from the write
// cursor starts there.
TEST_F(DirectSound, PositionsWrapAndStartTheirFrame)
{
    LPDIRECTSOUNDBUFFER buffer = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(200, 0x10));
    ASSERT_NE(buffer, nullptr);
    void* base = nullptr;
    DWORD all = 0;
    // Finds the start of the samples, from which the offsets of the later locks are measured.
    ASSERT_EQ(buffer->Lock(0, 200, &base, &all, nullptr, nullptr, 0), DS_OK);
    buffer->Unlock(base, all, nullptr, 0);
    // The position is first taken modulo 200 and then down to an even byte: 399 gives 199 and then
    // 198; 0xFFFFFFFF is 4294967295, which leaves 95 and then 94.
    const struct {
        DWORD position;
        DWORD cursor;
    } cases[] = {{0, 0},   {3, 2},     {199, 198}, {200, 0},
                 {201, 0}, {399, 198}, {1000, 0},  {0xFFFFFFFF, 94}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_HR(DS_OK, buffer->SetCurrentPosition(c.position));
        void* part1 = nullptr;
        void* part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        // The buffer never plays here, so its write cursor is the position just set and the Lock
        // shows it as an address.
        ASSERT_HR(DS_OK,
                  buffer->Lock(0, 10, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR));
        EXPECT_EQ(static_cast<unsigned char*>(part1) - static_cast<unsigned char*>(base),
                  static_cast<long>(c.cursor));
        EXPECT_EQ(bytes1 + bytes2, 10u);
        // The 10 bytes pass the end by cursor + 10 - 200. From 198 that is 8, so the first part
        // has 2 bytes; from 190 or below there is no second part.
        EXPECT_EQ(bytes2, c.cursor > 190 ? c.cursor - 190 : 0u);
        buffer->Unlock(part1, bytes1, part2, bytes2);
    }
}

// Runs two buffers side by side, one that ends and one that loops, and follows the status of each
// through starting, restarting, ending and stopping.
TEST_F(DirectSound, StatusFollowsPlayStopAndTheEnd)
{
    // 0.1 s of sound: it ends by itself well inside a second on either build.
    LPDIRECTSOUNDBUFFER once = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(4410, 0x20));
    // 400 bytes of 2-byte frames are 200 frames, about 18 ms, so this loop wraps several times
    // while the other sound plays to its end.
    LPDIRECTSOUNDBUFFER looping = Make(Pcm(2, 11025, 8), std::vector<unsigned char>(400, 0x90));
    ASSERT_NE(once, nullptr);
    ASSERT_NE(looping, nullptr);
    EXPECT_EQ(Status(once), 0u);
    ASSERT_EQ(looping->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(looping), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(once->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // A second Play without a Stop between them. It must drop the looping flag of the first, or
    // the wait below would run out its 5 seconds.
    ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(once), DSBSTATUS_PLAYING) << "Play takes the new flags";
    EXPECT_TRUE(WaitForStop(once, 5000)) << "a sound played once stops at its end";
    // Checked after the other buffer has ended, so the end of one sound must not stop its
    // neighbour.
    EXPECT_EQ(Status(looping), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) << "a looping sound plays on";
    ASSERT_EQ(looping->Stop(), DS_OK);
    EXPECT_EQ(Status(looping), 0u);
    // No SetCurrentPosition comes first: a sound that ran to its end must be ready to start again
    // by itself.
    ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(once), DSBSTATUS_PLAYING) << "an ended sound plays again";
    ASSERT_EQ(once->Stop(), DS_OK);
    EXPECT_EQ(Status(once), 0u);
}

TEST_F(DirectSound, EveryFormatPlaysToItsEnd)
{
    // A tenth of a second in each format it takes; each must stop by itself.
    const WAVEFORMATEX formats[] = {Pcm(1, 22050, 8),
                                    Pcm(2, 22050, 16),
                                    Pcm(1, 22050, 24),
                                    Pcm(2, 22050, 32),
                                    Pcm(1, 22050, 32, kTagFloat),
                                    Pcm(6, 22050, 16),
                                    Pcm(2, 22050, 64, kTagFloat)};
    // The buffers are started one after another and waited for later, so the formats can be mixed
    // together and the test takes about as long as one sound. The pointers are only borrowed,
    // since Make's buffers belong to the fixture.
    std::vector<LPDIRECTSOUNDBUFFER> playing;
    for (const WAVEFORMATEX& format : formats) {
        // 2205 frames are 0.1 s at 22.05 kHz. Multiplying by the frame size keeps that length for
        // each format: six channels of 16 bits take 12 * 2205 = 26460 bytes.
        LPDIRECTSOUNDBUFFER buffer =
            Make(format, std::vector<unsigned char>(format.nBlockAlign * 2205u, 0));
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        playing.push_back(buffer);
    }
    for (size_t i = 0; i < playing.size(); ++i)
        EXPECT_TRUE(WaitForStop(playing[i], 5000)) << "format " << i;
}

// Follows the counts through the values that AddRef and Release return, so each step depends on
// the ones before it; a call that takes a reference and is not matched by a Release shifts the
// numbers after it.
TEST_F(DirectSound, InterfacesAndReferenceCounts)
{
    // Windows counts references per interface: IUnknown's are its own.
    void* object = nullptr;
    EXPECT_EQ(sound->QueryInterface(IID_IDirectSound, &object), DS_OK);
    EXPECT_EQ(object, static_cast<void*>(sound));
    // QueryInterface took a second reference on the same pointer, so this Release leaves the
    // fixture's own.
    EXPECT_EQ(sound->Release(), 1u);
    object = nullptr;
    EXPECT_EQ(sound->QueryInterface(IID_IUnknown, &object), DS_OK);
    ASSERT_NE(object, nullptr);
    // Released through the pointer it came from, as its count is separate; the AddRef below must
    // still give 2.
    static_cast<IUnknown*>(object)->Release();
    EXPECT_HR(DSERR_NOINTERFACE, sound->QueryInterface(IID_IDirectSoundBuffer, &object));
    // The pointer still held the released IUnknown, so finding null here shows that a refused
    // query clears it.
    EXPECT_EQ(object, nullptr);
    EXPECT_HR(DSERR_INVALIDPARAM, sound->QueryInterface(IID_IDirectSound, nullptr));
    EXPECT_EQ(sound->AddRef(), 2u);
    EXPECT_EQ(sound->Release(), 1u);

    LPDIRECTSOUNDBUFFER buffer = nullptr;
    const WAVEFORMATEX format = Pcm(1, 22050, 16);
    ASSERT_EQ(Create(&format, 100, &buffer), DS_OK);
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundBuffer, &object), DS_OK);
    EXPECT_EQ(object, static_cast<void*>(buffer));
    EXPECT_HR(DSERR_NOINTERFACE, buffer->QueryInterface(kOtherIid, &object));
    EXPECT_HR(DSERR_INVALIDPARAM, buffer->QueryInterface(IID_IDirectSoundBuffer, nullptr));
    // One reference from Create, one from the query that succeeded and this one make 3. The two
    // refused queries must have added none.
    EXPECT_EQ(buffer->AddRef(), 3u);
    EXPECT_EQ(buffer->Release(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    // The last reference goes here, so the buffer is not put into the fixture's list.
    EXPECT_EQ(buffer->Release(), 0u);
}

}  // namespace
