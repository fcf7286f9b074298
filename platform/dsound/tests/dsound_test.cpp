// DirectSound of the Linux platform where a test needs its hooks: an injected failure of
// DirectSoundCreate, the silence of new buffers as mixed, the status and the notifications at
// the exact frames of a pass, buffers that outlive their DirectSound object (undefined on
// Windows, where the object takes its buffers with it), and the COM factory's uninitialised
// object. The public behaviour is in ../conformance/, on both builds.
#include "dsound_fixture.h"

#include "dsound/dsound_com.h"
#include "kernel32/kernel32_event.h"

#include <iterator>

namespace {

TEST(DirectSoundCreateTest, AnInjectedFailureLeavesNoObject)
{
    platform_testing::Reset();
    LPDIRECTSOUND sound = reinterpret_cast<LPDIRECTSOUND>(1);
    platform_testing::FailCall("DirectSoundCreate", DSERR_ALLOCATED);
    EXPECT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DSERR_ALLOCATED);
    EXPECT_EQ(sound, nullptr);

    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    EXPECT_EQ(sound->Release(), 0u);
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK)
        << "the device opens again once released";
    EXPECT_EQ(sound->Release(), 0u);
}

TEST_F(DirectSoundTest, ANewBufferMixesAsSilence)
{
    for (WORD bits : {WORD(8), WORD(16), WORD(24)}) {
        SCOPED_TRACE(bits);
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        ASSERT_EQ(Create(Pcm(1, 44100, bits), 96, &buffer), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        EXPECT_EQ(Mix(8), std::vector<int16_t>(16, 0));
        buffer->Release();
    }
}

TEST_F(DirectSoundTest, StatusFollowsPlayStopAndTheEnd)
{
    LPDIRECTSOUNDBUFFER buffer = Make16(std::vector<int16_t>(10, 1000));
    EXPECT_EQ(Status(buffer), 0u);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING) << "Play takes the new flags";
    Mix(9);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    Mix(1);
    EXPECT_EQ(Status(buffer), 0u) << "stopped with its last frame";
    buffer->Play(0, 0, 0);
    buffer->Stop();
    EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(DirectSoundTest, ABufferOutlivingItsDirectSoundObjectIsDead)
{
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 100, &buffer, kBankFlags | DSBCAPS_CTRLPOSITIONNOTIFY),
              DS_OK);
    LPDIRECTSOUNDNOTIFY notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)),
              DS_OK);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(sound->Release(), 0u);
    sound = nullptr;
    DWORD value = 0;
    LONG level = 0;
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    WAVEFORMATEX format = {};
    const HRESULT dead[] = {
        buffer->GetStatus(&value),
        buffer->Play(0, 0, 0),
        buffer->Stop(),
        buffer->SetVolume(0),
        buffer->GetVolume(&level),
        buffer->GetPan(&level),
        buffer->GetFrequency(&value),
        buffer->SetCurrentPosition(0),
        buffer->GetCurrentPosition(&value, &value),
        buffer->GetCaps(&caps),
        buffer->GetFormat(&format, sizeof(format), nullptr),
        buffer->SetFormat(&format),
        buffer->Lock(0, 10, &part1, &bytes1, nullptr, nullptr, 0),
        buffer->Unlock(nullptr, 0, nullptr, 0),
        buffer->Initialize(nullptr, nullptr),
        buffer->Restore(),
        notify->SetNotificationPositions(0, nullptr),
    };
    for (size_t i = 0; i < std::size(dead); ++i)
        EXPECT_HR(DSERR_INVALIDCALL, dead[i]) << "call " << i;
    EXPECT_EQ(notify->Release(), 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

}  // namespace

namespace {

namespace event = platform_kernel32::event;

// Notifications as the test mixes: an offset's event comes with the pass that mixes its frame,
// every lap of a looping sound; the stop's with the pass that ends the sound, or with Stop.
TEST_F(DirectSoundTest, NotificationsComeWithThePassThatMixesTheirFrame)
{
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 200, &buffer,  // 100 frames
                     DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2),
              DS_OK);
    buffers.push_back(buffer);
    LPDIRECTSOUNDNOTIFY notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)),
              DS_OK);
    HANDLE at20 = event::Create(false, false), at61 = event::Create(false, false),
           stop = event::Create(false, false);
    // Byte 121 lies in frame 60.
    const DSBPOSITIONNOTIFY positions[] = {{121, at61}, {40, at20}, {DSBPN_OFFSETSTOP, stop}};
    ASSERT_EQ(notify->SetNotificationPositions(3, positions), DS_OK);
    auto signalled = [](HANDLE handle) {
        return event::WaitFor(handle, 0) == event::Wait::signalled;
    };

    Mix(50);
    EXPECT_FALSE(signalled(at20)) << "not while stopped";
    buffer->Play(0, 0, 0);
    Mix(20);  // frames 0 to 19
    EXPECT_FALSE(signalled(at20));
    Mix(1);  // frame 20
    EXPECT_TRUE(signalled(at20));
    Mix(39);  // frames 21 to 59
    EXPECT_FALSE(signalled(at61));
    EXPECT_FALSE(signalled(at20)) << "once a lap";
    Mix(1);
    EXPECT_TRUE(signalled(at61));
    Mix(38);  // frames 61 to 98
    EXPECT_FALSE(signalled(stop));
    Mix(1);  // the last frame ends the sound
    EXPECT_TRUE(signalled(stop));
    EXPECT_EQ(Status(buffer), 0u);

    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Mix(250);  // two and a half laps in one pass
    EXPECT_TRUE(signalled(at20));
    EXPECT_TRUE(signalled(at61));
    EXPECT_FALSE(signalled(stop)) << "a looping sound does not end";
    Mix(30);  // frames 50 to 79
    EXPECT_FALSE(signalled(at20));
    EXPECT_TRUE(signalled(at61));
    buffer->Stop();
    EXPECT_TRUE(signalled(stop)) << "Stop signals it";
    EXPECT_EQ(notify->Release(), 0u);
    for (HANDLE handle : {at20, at61, stop}) CloseHandle(handle);
}

// What the COM factory makes answers DSERR_UNINITIALIZED until Initialize opens the device.
TEST(DirectSoundObject, AnUninitialisedObjectWaitsForInitialize)
{
    platform_testing::Reset();
    LPDIRECTSOUND sound = nullptr;
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(platform_dsound::NewObject(IID_IDirectSoundBuffer, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    ASSERT_EQ(platform_dsound::NewObject(IID_IDirectSound, reinterpret_cast<void**>(&sound)),
              DS_OK);
    DSCAPS caps = {};
    caps.dwSize = sizeof(caps);
    DWORD speakers = 0;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    const WAVEFORMATEX format = Pcm(1, 22050, 16);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = 100;
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(&format);
    const HRESULT uninitialised[] = {
        sound->GetCaps(&caps),
        sound->GetCaps(nullptr),
        sound->CreateSoundBuffer(&desc, &buffer, nullptr),
        sound->DuplicateSoundBuffer(nullptr, &buffer),
        sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL),
        sound->Compact(),
        sound->GetSpeakerConfig(&speakers),
        sound->SetSpeakerConfig(DSSPEAKER_STEREO),
    };
    for (size_t i = 0; i < std::size(uninitialised); ++i)
        EXPECT_HR(DSERR_UNINITIALIZED, uninitialised[i]) << "call " << i;
    const GUID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_HR(DSERR_INVALIDPARAM, sound->Initialize(&unknown));
    ASSERT_HR(DS_OK, sound->Initialize(&DSDEVID_DefaultPlayback));
    EXPECT_HR(DSERR_ALREADYINITIALIZED, sound->Initialize(nullptr));
    EXPECT_HR(DS_OK, sound->GetCaps(&caps));
    EXPECT_HR(DS_OK, sound->CreateSoundBuffer(&desc, &buffer, nullptr));
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(sound->Release(), 0u);
}

}  // namespace
