// DirectSound from two threads of the game while SDL's audio thread mixes: a music thread
// streams a buffer of its own (notifications at each half, Lock from the write cursor, its own
// DirectSound object opened and closed beside), duplicates the main thread's sound and changes
// the gains of a buffer the main thread changes too, while the main thread plays, stops and
// releases. Run under ThreadSanitizer (tools/run-tests.sh) this shows no two of them race.
#include "dsound_fixture.h"

#include "kernel32/kernel32_event.h"

#include <windows.h>

#include <atomic>
#include <thread>

namespace {

namespace event = platform_kernel32::event;

class ThreadsTest : public DirectSoundTest {
protected:
    ThreadsTest() : DirectSoundTest(Mixing::byTheDevice) {}
};

// The music thread: a looping stream refilled half by half as the notifications come. Returns
// how many halves it refilled, after `halves` or the first wait that timed out.
int Stream(LPDIRECTSOUND sound, LPDIRECTSOUNDBUFFER shared, LPDIRECTSOUNDBUFFER bank, int halves)
{
    const DWORD size = 8820;  // 100 ms of 16-bit mono at 44.1 kHz: halves longer than a pass
    WAVEFORMATEX format = Pcm(1, 44100, 16);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER stream = nullptr;
    if (sound->CreateSoundBuffer(&desc, &stream, nullptr) != DS_OK) return -1;
    LPDIRECTSOUNDNOTIFY notify = nullptr;
    if (stream->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)) != DS_OK)
        return -1;
    HANDLE halfway = event::Create(false, false);
    HANDLE wrapped = event::Create(false, false);
    DSBPOSITIONNOTIFY positions[] = {{size / 2, halfway}, {0, wrapped}};
    notify->SetNotificationPositions(2, positions);
    stream->Play(0, 0, DSBPLAY_LOOPING);
    int refilled = 0;
    for (int round = 0; refilled < halves; ++round) {
        HANDLE which = round % 2 ? wrapped : halfway;
        if (event::WaitFor(which, 2000) != event::Wait::signalled) break;
        // The half just played is behind the play cursor: refill it.
        void* part1 = nullptr;
        void* part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        DWORD offset = round % 2 ? size / 2 : 0;
        if (stream->Lock(offset, size / 2, &part1, &bytes1, &part2, &bytes2, 0) != DS_OK) break;
        std::memset(part1, round & 0x7F, bytes1);
        stream->Unlock(part1, bytes1, part2, bytes2);
        DWORD play = 0, write = 0;
        stream->GetCurrentPosition(&play, &write);
        stream->SetVolume(-static_cast<LONG>(round % 100));
        shared->SetVolume(-static_cast<LONG>(round % 500));
        shared->SetPan(static_cast<LONG>(round % 200));
        sound->AddRef();
        LPDIRECTSOUNDBUFFER copy = nullptr;
        if (sound->DuplicateSoundBuffer(bank, &copy) == DS_OK) {
            copy->Play(0, 0, 0);
            copy->Release();  // while it plays
        }
        sound->Release();
        if (round % 8 == 0) {
            LPDIRECTSOUND other = nullptr;
            if (DirectSoundCreate(nullptr, &other, nullptr) == DS_OK) other->Release();
        }
        ++refilled;
    }
    stream->Stop();
    notify->Release();
    stream->Release();
    CloseHandle(halfway);
    CloseHandle(wrapped);
    return refilled;
}

TEST_F(ThreadsTest, AMusicThreadStreamsWhileTheMainThreadPlays)
{
    LPDIRECTSOUNDBUFFER shared = Make16(std::vector<int16_t>(4410, 300));
    LPDIRECTSOUNDBUFFER bank = Make16(std::vector<int16_t>(441, 200));
    std::atomic<bool> done{false};
    const int halves = 30;
    int refilled = 0;
    std::thread music([&] {
        refilled = Stream(sound, shared, bank, halves);
        done = true;
    });
    shared->Play(0, 0, DSBPLAY_LOOPING);
    for (unsigned round = 0; !done; ++round) {
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        if (Create(Pcm(2, 22050, 16), 400, &buffer) != DS_OK) {
            ADD_FAILURE() << "no buffer in round " << round;
            break;
        }
        buffer->Play(0, 0, 0);
        shared->SetVolume(-static_cast<LONG>(round % 700));
        shared->SetFrequency(11025 + round * 10);
        DWORD status = 0;
        EXPECT_EQ(shared->GetStatus(&status), DS_OK);
        if (round % 3 == 0) buffer->Stop();
        EXPECT_EQ(buffer->Release(), 0u);
        bank->Play(0, 0, 0);
        Sleep(1);
    }
    music.join();
    EXPECT_EQ(refilled, halves) << "every half was notified in turn";
    shared->Stop();
    LONG volume = 1;
    EXPECT_EQ(shared->GetVolume(&volume), DS_OK);
    EXPECT_LE(volume, 0);
}

}  // namespace
