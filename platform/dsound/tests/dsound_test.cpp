// DirectSound of the Linux platform where a test needs its hooks: an injected failure of
// DirectSoundCreate, the silence of new buffers as mixed, the status at the exact frame a sound
// ends, and buffers that outlive their DirectSound object (undefined on Windows, where the
// object takes its buffers with it). The public behaviour is in ../conformance/, on both builds.
#include "dsound_fixture.h"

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
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 100, &buffer), DS_OK);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(sound->Release(), 0u);
    sound = nullptr;
    DWORD status = 0;
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    EXPECT_HR(DSERR_INVALIDCALL, buffer->GetStatus(&status));
    EXPECT_HR(DSERR_INVALIDCALL, buffer->Play(0, 0, 0));
    EXPECT_HR(DSERR_INVALIDCALL, buffer->SetVolume(0));
    EXPECT_HR(DSERR_INVALIDCALL, buffer->Lock(0, 10, &part1, &bytes1, nullptr, nullptr, 0));
    EXPECT_EQ(buffer->Release(), 0u);
}

}  // namespace
