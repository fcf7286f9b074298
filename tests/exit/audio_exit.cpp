// A program that ends with DirectSound open and a looping sound playing, in one of the ways a
// game of the period ends; it must end with exit code 0 and nothing else to report (the
// sanitizer builds check the audio thread against what exit destroys). The way is the command
// line:
//   exit            exit() from inside WinMain, as Xlib does when the X server goes away
//   return          WinMain returns without releasing DirectSound
//   slow-static     returns, then a static destructor takes 200 ms while the process ends
//   atexit-release  an atexit handler registered before DirectSoundCreate releases it all
//   static-release  a global sound manager's destructor stops and releases it all
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

LPDIRECTSOUND g_sound = nullptr;
LPDIRECTSOUNDBUFFER g_buffer = nullptr;

void ReleaseAll()
{
    if (g_buffer) {
        g_buffer->Stop();
        g_buffer->Release();
        g_buffer = nullptr;
    }
    if (g_sound) {
        g_sound->Release();
        g_sound = nullptr;
    }
}

// Constructed before WinMain, so destroyed after whatever the platform made on first use.
struct SoundManager {
    bool releases = false;
    bool slow = false;
    ~SoundManager()
    {
        if (slow) Sleep(200);  // the audio thread, if it still runs, goes on meanwhile
        if (releases) ReleaseAll();
    }
} g_manager;

bool OpenAndPlay()
{
    if (DirectSoundCreate(nullptr, &g_sound, nullptr) != DS_OK) return false;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 22050 * 4;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = 4000;
    desc.lpwfxFormat = &format;
    if (g_sound->CreateSoundBuffer(&desc, &g_buffer, nullptr) != DS_OK) return false;
    void* part = nullptr;
    DWORD bytes = 0;
    if (g_buffer->Lock(0, 4000, &part, &bytes, nullptr, nullptr, 0) != DS_OK) return false;
    std::memset(part, 0x10, bytes);
    g_buffer->Unlock(part, bytes, nullptr, 0);
    g_buffer->SetVolume(DSBVOLUME_MIN);
    if (g_buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) return false;
    Sleep(50);  // the audio thread mixes the sound a few times
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    const char* way = commandLine;
    const bool known = !std::strcmp(way, "exit") || !std::strcmp(way, "return") ||
                       !std::strcmp(way, "slow-static") || !std::strcmp(way, "atexit-release") ||
                       !std::strcmp(way, "static-release");
    if (!known) {
        std::fprintf(stderr, "audio_exit: unknown way to end \"%s\"\n", way);
        return 2;
    }
    if (!std::strcmp(way, "atexit-release")) std::atexit(&ReleaseAll);
    g_manager.releases = !std::strcmp(way, "static-release");
    g_manager.slow = !std::strcmp(way, "slow-static") || g_manager.releases;
    if (!OpenAndPlay()) {
        std::fprintf(stderr, "audio_exit: DirectSound did not open and play\n");
        return 3;
    }
    if (!std::strcmp(way, "exit")) std::exit(0);
    return 0;
}
