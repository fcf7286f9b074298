// The DirectSound sound bank; see sound_bank.h. Numbers outside 0 to 399 and loads while no
// bank is open are refused quietly, before anything is touched.
#include "sound/sound_bank.h"

#include "app/shell.h"

#include <new>

LPDIRECTSOUND pDirectSound = nullptr;
LPDIRECTSOUNDBUFFER SoundBuffer[MaxSounds];
WaveFile* pWave = nullptr;
int NextSound = 0;

namespace {

static_assert(sizeof(void*) != 4 || sizeof(DSBUFFERDESC) == 36,
              "the buffer record is 36 bytes on 32-bit Windows");

const DWORD BufferFlags =
    DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// The loaded sound of a number, or null for an empty number or one outside 0 to 399.
LPDIRECTSOUNDBUFFER SoundOf(int number)
{
    if (number < 0 || number >= MaxSounds) return nullptr;
    return SoundBuffer[number];
}

}  // namespace

bool InitDirectSound(HWND hwnd)
{
    if (DirectSoundCreate(nullptr, &pDirectSound, nullptr) != DS_OK) return false;
    if (pDirectSound->SetCooperativeLevel(hwnd, DSSCL_PRIORITY) != DS_OK) return false;
    return true;
}

void ReleaseDirectSound()
{
    if (pWave) {
        delete pWave;
        pWave = nullptr;
    }
    for (int n = 0; n < MaxSounds; ++n) {
        if (SoundBuffer[n]) {
            SoundBuffer[n]->Release();
            SoundBuffer[n] = nullptr;
        }
    }
    if (pDirectSound) {
        pDirectSound->Release();
        pDirectSound = nullptr;
    }
}

bool LoadSound(int& number, const char* fileName)
{
    int n = number;
    if (n < 0 || n >= MaxSounds || !pDirectSound) return false;

    delete pWave;
    pWave = new (std::nothrow) WaveFile;
    if (!pWave) {
        FatalError(hMainWnd, "pWave");
        return false;
    }
    if (!pWave->Open(fileName)) {
        FatalError(hMainWnd, "pWave-Open sounds");
        return false;
    }
    if (SoundBuffer[n]) {
        SoundBuffer[n]->Release();
        SoundBuffer[n] = nullptr;
    }

    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(DSBUFFERDESC);  // 36 on 32-bit Windows
    desc.dwFlags = BufferFlags;
    desc.dwBufferBytes = pWave->GetSize();
    desc.lpwfxFormat = pWave->GetFormat();
    if (pDirectSound->CreateSoundBuffer(&desc, &SoundBuffer[n], nullptr) != DS_OK) {
        FatalError(hMainWnd, "CreateSoundBuffer");
        return false;
    }

    DWORD size = pWave->GetSize();
    pWave->Rewind();
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (SoundBuffer[n]->Lock(0, size, &part1, &bytes1, &part2, &bytes2, 0) != DS_OK) {
        FatalError(hMainWnd, "SoundBuffer[n]->Lock");
        return false;
    }
    pWave->Read(part1, size);
    SoundBuffer[n]->Unlock(part1, size, nullptr, 0);

    number = n;
    return true;
}

int AddSound(const char* fileName)
{
    int n = NextSound;
    if (!LoadSound(n, fileName)) return -1;
    ++NextSound;
    return n;
}

void StartSound(int pan, int volume, int number) { StartSoundEx(pan, volume, 0, number); }

void StartSoundEx(int pan, int volume, DWORD flags, int number)
{
    LPDIRECTSOUNDBUFFER sound = SoundOf(number);
    if (!sound) return;
    sound->SetCurrentPosition(0);
    sound->SetVolume(volume);
    sound->SetPan(pan);
    sound->Play(0, 0, flags);
}

void StopSound(int number)
{
    if (LPDIRECTSOUNDBUFFER sound = SoundOf(number)) sound->Stop();
}

void SetSoundFrequency(int number, DWORD frequency)
{
    if (LPDIRECTSOUNDBUFFER sound = SoundOf(number)) sound->SetFrequency(frequency);
}

bool IsSoundPlaying(int number)
{
    LPDIRECTSOUNDBUFFER sound = SoundOf(number);
    if (!sound) return false;
    DWORD status = 0;
    if (sound->GetStatus(&status) != DS_OK) return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}
