// A game on the layer that ends by PostQuitMessage without destroying its window: WinMain
// returns with DirectSound open and a looping sound playing, and the process must end cleanly
// (exit code 0, nothing for the sanitizer builds to report).
#include "app/shell.h"
#include "sound/sound_bank.h"

#include <cstdio>
#include <cstring>

void InitScene()
{
    // A second of 16-bit mono silence at 22050 samples a second.
    const DWORD bytes = 44100;
    unsigned char header[44] = {'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                                't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x22, 0x56, 0,   0,
                                0x44, 0xAC, 0,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
    std::memcpy(header + 40, &bytes, 4);
    FILE* file = std::fopen("game_quit.wav", "wb");
    if (!file) return;
    std::fwrite(header, 1, sizeof(header), file);
    for (DWORD i = 0; i < bytes; ++i) std::fputc(0, file);
    std::fclose(file);
}

void RunFrame()
{
    static int frames = 0;
    if (frames++ == 0) {
        const int sound = AddSound("game_quit.wav");
        if (sound < 0) return;
        StartSoundEx(0, 0, DSBPLAY_LOOPING, sound);
        Sleep(50);  // the audio thread mixes the sound a few times
        PostQuitMessage(0);
    }
}
