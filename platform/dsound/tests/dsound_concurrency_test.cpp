// The main thread and SDL's audio thread on one DirectSound object: while the device's own
// thread mixes, the main thread creates, fills, plays, stops, re-pitches, pans and releases
// buffers. Run under ThreadSanitizer this shows the two never race.
#include "dsound_fixture.h"

#include <windows.h>

namespace {

class ConcurrencyTest : public DirectSoundTest {
protected:
    ConcurrencyTest() : DirectSoundTest(Mixing::byTheDevice) {}
};

TEST_F(ConcurrencyTest, TheMainThreadChangesBuffersWhileTheAudioThreadMixes)
{
    // A 10 ms sound: each time it has ended by itself the audio thread has mixed again.
    LPDIRECTSOUNDBUFFER witness = Make16(std::vector<int16_t>(441, 1000));
    const int endsWanted = 20;
    int ends = 0;
    std::vector<LPDIRECTSOUNDBUFFER> sounds;
    unsigned round = 0;
    witness->Play(0, 0, 0);
    while (ends < endsWanted) {
        ++round;
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        WAVEFORMATEX format =
            Pcm(round % 2 ? 2 : 1, 8000 + (round * 997) % 40000, round % 3 ? 16 : 8);
        ASSERT_EQ(Create(format, 4000, &buffer), DS_OK);
        void* part1 = nullptr;
        DWORD bytes1 = 0;
        ASSERT_EQ(buffer->Lock(0, 4000, &part1, &bytes1, nullptr, nullptr, 0), DS_OK);
        std::memset(part1, static_cast<int>(round), bytes1);
        buffer->Unlock(part1, bytes1, nullptr, 0);
        buffer->Play(0, 0, round % 2 ? DSBPLAY_LOOPING : 0);
        sounds.push_back(buffer);
        for (LPDIRECTSOUNDBUFFER sound : sounds) {
            sound->SetFrequency(DSBFREQUENCY_MIN + (round * 7919) % 100000);
            sound->SetVolume(-static_cast<LONG>(round % 3000));
            sound->SetPan(static_cast<LONG>(round % 2000) - 1000);
            sound->SetCurrentPosition(round % 4000);
            DWORD status = 0;
            EXPECT_EQ(sound->GetStatus(&status), DS_OK);
        }
        if (sounds.size() > 16) {
            sounds.front()->Stop();
            sounds.front()->Release();  // sometimes while it plays
            sounds.erase(sounds.begin());
        }
        if (Status(witness) == 0) {
            ++ends;
            witness->Play(0, 0, 0);
        }
        Sleep(0);
    }
    for (LPDIRECTSOUNDBUFFER sound : sounds) {
        sound->Play(0, 0, DSBPLAY_LOOPING);
        EXPECT_EQ(Status(sound), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
        sound->Stop();
        EXPECT_EQ(Status(sound), 0u);
        sound->Release();
    }
}

}  // namespace
