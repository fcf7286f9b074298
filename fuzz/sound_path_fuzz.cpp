// libFuzzer target for the whole sound path: any bytes as a WAV file loaded with AddSound into
// the sound bank, played looping at a volume, pan and frequency the input chooses, and mixed
// frame by frame on the fuzzer's thread through the platform's test hook. A file the bank
// refuses is a fatal error, which releases the bank and destroys the main window: both are
// made again for the next input. A looping sound plays until it is stopped.
#include "input_file.h"
#include "sound/sound_bank.h"
#include "testing.h"

#include <vector>

namespace {

bool g_open = false;

void OpenBank()
{
    if (!OpenMainWindow() || !InitDirectSound(hMainWnd)) std::abort();
    g_open = true;
}

// A value from the input's last bytes, so that the file's own bytes stay what the reader sees.
DWORD Tail(const uint8_t* data, size_t size, size_t from_end)
{
    return size > from_end ? data[size - 1 - from_end] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScreenWidth = 800;
    ScreenHeight = 600;
    // A DirectSound object of its own keeps the audio device open while the bank's comes and
    // goes: closing the device waits for its thread, tens of milliseconds an input.
    static LPDIRECTSOUND keeper = nullptr;
    if (DirectSoundCreate(nullptr, &keeper, nullptr) != DS_OK) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_open) OpenBank();
    NextSound = 0;  // each input loads into number 0, releasing the last input's sound
    const int number = AddSound(WriteInput("sound_path_fuzz.wav", data, size));
    if (number < 0) {
        // The fatal error released the bank and destroyed the window; the box it showed is
        // forgotten with the rest of the platform's state.
        if (pDirectSound || IsWindow(hMainWnd)) __builtin_trap();
        platform_testing::Reset();
        g_open = false;
        return 0;
    }

    const int volume =
        -static_cast<int>(Tail(data, size, 0) * 40);  // 0 to -10200: past the end is refused
    const int pan = static_cast<int>(Tail(data, size, 1) * 80) - 10200;
    static const DWORD kFrequencies[] = {0,     100,   101,   8000,   11025, 22050,
                                         44100, 44101, 96000, 199999, 200000};
    const DWORD frequency =
        kFrequencies[Tail(data, size, 2) % (sizeof(kFrequencies) / sizeof(kFrequencies[0]))];
    SetSoundFrequency(number, frequency);
    StartSoundEx(pan, volume, DSBPLAY_LOOPING, number);

    // Pieces of different lengths, as the device's callback asks for them.
    std::vector<short> out(2 * 1500);
    for (int frames : {1, 7, 256, 1500, 3}) {
        platform_testing::MixAudio(pDirectSound, out.data(), frames);
        if (!IsSoundPlaying(number)) __builtin_trap();  // looping: only StopSound ends it
    }
    StopSound(number);
    if (IsSoundPlaying(number)) __builtin_trap();
    // Played once from its start: the mixer's other way of reaching the end of a sound.
    StartSound(pan, volume, number);
    platform_testing::MixAudio(pDirectSound, out.data(), 1500);
    return 0;
}
