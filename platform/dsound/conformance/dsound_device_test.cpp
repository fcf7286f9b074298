// The DirectSound object and its primary buffer through the public interface, on both builds:
// GetCaps, the speaker configuration, Compact and Initialize, the device list, and the primary
// buffer at each cooperative level (its format, lock, play and the calls it refuses).
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "dsound_conformance.h"
#include "support/conformance.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using DirectSound = DirectSoundFixture;

TEST_F(DirectSound, GetCapsDescribesASoftwareMixerOfEveryRate)
{
    EXPECT_HR(DSERR_INVALIDPARAM, sound->GetCaps(nullptr));
    // The structure is zeroed, so its size field is 0 and the first call is refused for that. The
    // size is then tried four bytes short, and only the exact size is accepted.
    DSCAPS caps = {};
    EXPECT_HR(DSERR_INVALIDPARAM, sound->GetCaps(&caps)) << "no size";
    caps.dwSize = sizeof(caps) - 4;
    EXPECT_HR(DSERR_INVALIDPARAM, sound->GetCaps(&caps)) << "too small";
    caps.dwSize = sizeof(caps);
    ASSERT_HR(DS_OK, sound->GetCaps(&caps));
    EXPECT_EQ(caps.dwSize, sizeof(caps));
    // These flags must all be present, but the check masks out the rest, so a device may report
    // others without failing.
    const DWORD formats = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT |
                          DSCAPS_PRIMARY16BIT | DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO |
                          DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT | DSCAPS_CONTINUOUSRATE;
    EXPECT_EQ(caps.dwFlags & formats, formats) << std::hex << caps.dwFlags;
    EXPECT_EQ(caps.dwMinSecondarySampleRate, DWORD(DSBFREQUENCY_MIN));
    EXPECT_EQ(caps.dwMaxSecondarySampleRate, DWORD(DSBFREQUENCY_MAX));
    EXPECT_EQ(caps.dwPrimaryBuffers, 1u);
    // Hardware figures differ between machines, so only their relation is checked: no more can be
    // free than exists.
    EXPECT_LE(caps.dwFreeHwMixingAllBuffers, caps.dwMaxHwMixingAllBuffers);
    EXPECT_LE(caps.dwFreeHw3DAllBuffers, caps.dwMaxHw3DAllBuffers);
    EXPECT_LE(caps.dwFreeHwMemBytes, caps.dwTotalHwMemBytes);
}

// The speakers are the system's: a configuration set is taken and changes nothing.
TEST_F(DirectSound, SpeakerConfigCompactAndInitialize)
{
    EXPECT_HR(DSERR_INVALIDPARAM, sound->GetSpeakerConfig(nullptr));
    DWORD speakers = 0;
    ASSERT_HR(DS_OK, sound->GetSpeakerConfig(&speakers));
    // DSSPEAKER_CONFIG strips the geometry from the packed value, leaving the layout to compare
    // against the range.
    EXPECT_GE(DSSPEAKER_CONFIG(speakers), DSSPEAKER_HEADPHONE);
    EXPECT_LE(DSSPEAKER_CONFIG(speakers), DSSPEAKER_7POINT1);
    // Mono is asked for and accepted, yet the second read must equal the first in full, geometry
    // included.
    EXPECT_HR(DS_OK, sound->SetSpeakerConfig(DSSPEAKER_COMBINED(DSSPEAKER_MONO, 0)));
    DWORD again = 0;
    ASSERT_HR(DS_OK, sound->GetSpeakerConfig(&again));
    EXPECT_EQ(again, speakers);

    // Compact is tried with no level set, then at the normal level, then at the priority level;
    // only the last is enough. The order matters, because the first check needs an object whose
    // level was never set.
    EXPECT_HR(DSERR_PRIOLEVELNEEDED, sound->Compact()) << "before any level";
    ASSERT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL));
    EXPECT_HR(DSERR_PRIOLEVELNEEDED, sound->Compact());
    ASSERT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY));
    EXPECT_HR(DS_OK, sound->Compact());

    // DirectSoundCreate has already initialized the object, so a second Initialize is refused
    // whether it names a device or not.
    EXPECT_HR(DSERR_ALREADYINITIALIZED, sound->Initialize(nullptr));
    EXPECT_HR(DSERR_ALREADYINITIALIZED, sound->Initialize(&DSDEVID_DefaultPlayback));
}

// What one enumeration reported, filled in by the callback through its context pointer.
struct Enumerated {
    std::vector<bool> withGuid;
    // Holds only the GUIDs that were given, so its indices do not match the other lists: if just
    // the first device comes without one, guids[0] belongs to the second call.
    std::vector<GUID> guids;
    std::vector<std::string> descriptions;
    int calls = 0;
    // The default is high enough to let an ordinary device list run to its end.
    int stopAfter = 1000;
};

// Copies the GUID and the description into the record rather than keeping the caller's pointers. A
// null description is stored as "(null)", because a std::string must not be built from a null
// pointer.
BOOL CALLBACK Enumerate(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context)
{
    auto* seen = static_cast<Enumerated*>(context);
    ++seen->calls;
    seen->withGuid.push_back(guid != nullptr);
    if (guid) seen->guids.push_back(*guid);
    seen->descriptions.push_back(description ? description : "(null)");
    EXPECT_NE(module, nullptr);
    // The call is counted before this comparison, so with stopAfter at 1 the first call gives 1 <
    // 1, which is FALSE, and the list ends after one device.
    return seen->calls < seen->stopAfter;
}

// The first device named is the default, without a GUID; every device named opens.
TEST(DirectSoundEnumerate, NamesTheDefaultDeviceFirstAndStopsWhenAsked)
{
    EXPECT_HR(DSERR_INVALIDPARAM, DirectSoundEnumerateA(nullptr, nullptr));
    Enumerated all;
    ASSERT_HR(DS_OK, DirectSoundEnumerateA(&Enumerate, &all));
    // Fatal, because the next lines index element 0 of the lists.
    ASSERT_GE(all.calls, 1);
    EXPECT_FALSE(all.withGuid[0]);
    EXPECT_EQ(all.descriptions[0], "Primary Sound Driver");
    // A device that fails to open is reported without ending the loop, so the others are still
    // tried; the null check keeps such a failure from being released.
    for (const GUID& guid : all.guids) {
        LPDIRECTSOUND sound = nullptr;
        EXPECT_HR(DS_OK, DirectSoundCreate(&guid, &sound, nullptr));
        if (sound) sound->Release();
    }
    Enumerated first;
    first.stopAfter = 1;
    ASSERT_HR(DS_OK, DirectSoundEnumerateA(&Enumerate, &first));
    EXPECT_EQ(first.calls, 1) << "FALSE from the callback ends the list";

    LPDIRECTSOUND sound = nullptr;
    EXPECT_HR(DS_OK, DirectSoundCreate(&DSDEVID_DefaultPlayback, &sound, nullptr));
    if (sound) sound->Release();
}

// Adds a primary buffer at the normal cooperative level to the base fixture. It joins the
// `buffers` list, so the base TearDown releases it and expects that to be the last reference.
class PrimaryBuffer : public DirectSoundFixture {
protected:
    void SetUp() override
    {
        DirectSoundFixture::SetUp();
        // A fatal assertion only leaves the function it stands in, so a failure in the base SetUp
        // has to be looked for before `sound` is used.
        if (HasFatalFailure()) return;
        ASSERT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL));
        ASSERT_HR(DS_OK, Create(nullptr, 0, &primary, DSBCAPS_PRIMARYBUFFER));
        ASSERT_NE(primary, nullptr);
        buffers.push_back(primary);
    }

    // Reads the format now in force. Tests call it after an accepted or refused SetFormat to see
    // what really changed.
    WAVEFORMATEX Format(Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        WAVEFORMATEX format = {};
        DWORD written = 0;
        EXPECT_HR(DS_OK, primary->GetFormat(&format, sizeof(format), &written));
        EXPECT_EQ(written, sizeof(format));
        return format;
    }

    LPDIRECTSOUNDBUFFER primary = nullptr;
};

TEST_F(PrimaryBuffer, IsOneObjectWithTheDefaultFormat)
{
    LPDIRECTSOUNDBUFFER again = nullptr;
    // Different flags do not make a second object. The request adds one reference, so the release
    // below returns 1, the fixture's own.
    ASSERT_HR(DS_OK, Create(nullptr, 0, &again, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME));
    EXPECT_EQ(again, primary) << "asked for again, the same buffer";
    EXPECT_EQ(again->Release(), 1u);

    const WAVEFORMATEX mono16 = Pcm(1, 22050, 16);
    LPDIRECTSOUNDBUFFER refused = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
    EXPECT_HR(DSERR_INVALIDPARAM, Create(&mono16, 0, &refused, DSBCAPS_PRIMARYBUFFER))
        << "a primary buffer takes no format";
    EXPECT_EQ(refused, nullptr);

    DSBCAPS caps = {};
    // Refused because the size field is still 0.
    EXPECT_HR(DSERR_INVALIDPARAM, primary->GetCaps(&caps));
    caps.dwSize = sizeof(caps);
    ASSERT_HR(DS_OK, primary->GetCaps(&caps));
    EXPECT_TRUE(caps.dwFlags & DSBCAPS_PRIMARYBUFFER);
    EXPECT_GT(caps.dwBufferBytes, 0u);

    // Windows' default: 22.05 kHz, 8 bits, stereo.
    WAVEFORMATEX format = Format();
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.wBitsPerSample, 8);
    // Two channels of 8 bits are 2 bytes a frame, and 22050 such frames give the 44100 bytes a
    // second below.
    EXPECT_EQ(format.nBlockAlign, 2);
    EXPECT_EQ(format.nAvgBytesPerSec, 44100u);

    DWORD written = 0;
    EXPECT_HR(DSERR_INVALIDPARAM, primary->GetFormat(nullptr, 0, nullptr));
    // With no buffer but a place for the count, the call only reports the size it needs. With
    // neither, as above, it is refused, and a buffer one byte too short is refused as well.
    ASSERT_HR(DS_OK, primary->GetFormat(nullptr, 0, &written)) << "the size it needs";
    EXPECT_EQ(written, sizeof(WAVEFORMATEX));
    EXPECT_HR(DSERR_INVALIDPARAM, primary->GetFormat(&format, sizeof(format) - 1, &written));
}

TEST_F(PrimaryBuffer, RefusesWhatOnlySecondaryBuffersDo)
{
    EXPECT_HR(DSERR_INVALIDCALL, primary->SetCurrentPosition(0));
    // Seeded with 1, so the null check shows that the refused call cleared it; `notify` below is
    // treated the same way.
    LPDIRECTSOUNDBUFFER duplicate = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
    EXPECT_HR(DSERR_INVALIDCALL, sound->DuplicateSoundBuffer(primary, &duplicate));
    EXPECT_EQ(duplicate, nullptr);
    void* notify = reinterpret_cast<void*>(1);
    EXPECT_HR(DSERR_NOINTERFACE, primary->QueryInterface(IID_IDirectSoundNotify, &notify));
    EXPECT_EQ(notify, nullptr);
    LONG value = 0;
    // SetUp asked for DSBCAPS_PRIMARYBUFFER alone, so volume, pan and frequency are each refused
    // for want of their control flag.
    EXPECT_HR(DSERR_CONTROLUNAVAIL, primary->GetVolume(&value)) << "made without CTRLVOLUME";
    EXPECT_HR(DSERR_CONTROLUNAVAIL, primary->SetVolume(0));
    EXPECT_HR(DSERR_CONTROLUNAVAIL, primary->GetPan(&value));
    EXPECT_HR(DSERR_CONTROLUNAVAIL, primary->SetFrequency(22050));
    EXPECT_HR(DSERR_ALREADYINITIALIZED, primary->Initialize(sound, nullptr));
    EXPECT_HR(DS_OK, primary->Restore());
}

TEST_F(PrimaryBuffer, PlaysOnlyLoopingAndReportsItsStatus)
{
    EXPECT_EQ(Status(primary), 0u);
    // Without the looping flag the call is refused and must not start anything, as the status read
    // after it confirms.
    EXPECT_HR(DSERR_INVALIDPARAM, primary->Play(0, 0, 0));
    EXPECT_EQ(Status(primary), 0u);
    ASSERT_HR(DS_OK, primary->Play(0, 0, DSBPLAY_LOOPING));
    EXPECT_EQ(Status(primary), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_HR(DS_OK, primary->Stop());
    EXPECT_EQ(Status(primary), 0u);
}

// The format is set from the priority level on, and checked as a secondary buffer's is.
TEST_F(PrimaryBuffer, SetFormatNeedsThePriorityLevel)
{
    WAVEFORMATEX wanted = Pcm(2, 44100, 16);
    EXPECT_HR(DSERR_PRIOLEVELNEEDED, primary->SetFormat(&wanted));
    EXPECT_EQ(Format().nSamplesPerSec, 22050u) << "unchanged";
    ASSERT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY));
    EXPECT_HR(DSERR_INVALIDPARAM, primary->SetFormat(nullptr));

    const struct {
        const char* what;
        WAVEFORMATEX format;
        HRESULT result;
    } cases[] = {
        {"11.025 kHz, 8-bit mono", Pcm(1, 11025, 8), DS_OK},
        {"48 kHz, 24-bit stereo", Pcm(2, 48000, 24), DS_OK},
        {"44.1 kHz, 16-bit stereo", Pcm(2, 44100, 16), DS_OK},
    };
    // The order of the cases matters: the last one leaves 44.1 kHz in force, which the checks
    // after the loop compare against. For the 24-bit stereo case the block size read back is 2 *
    // 24 / 8 = 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_HR(c.result, primary->SetFormat(&c.format));
        WAVEFORMATEX now = Format();
        EXPECT_EQ(now.nSamplesPerSec, c.format.nSamplesPerSec);
        EXPECT_EQ(now.nChannels, c.format.nChannels);
        EXPECT_EQ(now.wBitsPerSample, c.format.wBitsPerSample);
        EXPECT_EQ(now.nBlockAlign, c.format.nBlockAlign);
    }
    // Both bad formats ask for 22050 Hz, so if one were taken by mistake the rate read back would
    // no longer be 44100.
    WAVEFORMATEX noRate = Pcm(2, 22050, 16);
    noRate.nAvgBytesPerSec = 0;
    EXPECT_HR(DSERR_INVALIDPARAM, primary->SetFormat(&noRate)) << "no byte rate";
    WAVEFORMATEX badAlign = Pcm(2, 22050, 16);
    // The right value for 16-bit stereo is 4, so 3 contradicts the other fields.
    badAlign.nBlockAlign = 3;
    EXPECT_HR(DSERR_INVALIDPARAM, primary->SetFormat(&badAlign));
    EXPECT_EQ(Format().nSamplesPerSec, 44100u) << "a refused format leaves the last one";

    // Going back to the normal level takes away the right to set a format but does not undo the
    // one already set.
    ASSERT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL));
    EXPECT_HR(DSERR_PRIOLEVELNEEDED, primary->SetFormat(&wanted));
    EXPECT_EQ(Format().nSamplesPerSec, 44100u) << "kept at the normal level again";
}

// Only the write-primary level lets the game write the primary buffer.
TEST_F(PrimaryBuffer, LockNeedsTheWritePrimaryLevel)
{
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    // Even the exclusive level is not enough to lock. The casts give the list elements one type,
    // DWORD.
    for (DWORD level : {DWORD(DSSCL_NORMAL), DWORD(DSSCL_PRIORITY), DWORD(DSSCL_EXCLUSIVE)}) {
        SCOPED_TRACE(level);
        ASSERT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, level));
        EXPECT_HR(DSERR_PRIOLEVELNEEDED,
                  primary->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    }
    ASSERT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, DSSCL_WRITEPRIMARY));
    // The size is read first, so the lock can be checked to cover the whole buffer.
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_HR(DS_OK, primary->GetCaps(&caps));
    ASSERT_HR(DS_OK, primary->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    EXPECT_EQ(bytes1, caps.dwBufferBytes);
    // This value suits the default 8-bit format, which is unsigned with its midpoint at 0x80. The
    // test never sets another format; for 16-bit samples silence would be 0.
    std::memset(part1, 0x80, bytes1);  // 8-bit silence
    EXPECT_HR(DS_OK, primary->Unlock(part1, bytes1, nullptr, 0));
    ASSERT_HR(DS_OK, primary->Play(0, 0, DSBPLAY_LOOPING));
    EXPECT_EQ(Status(primary), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_HR(DS_OK, primary->Stop());
}

}  // namespace
