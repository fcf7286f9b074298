// The sound bank: DirectSound at priority level and up to 400 numbered sounds.
#ifndef SOUND_SOUND_BANK_H
#define SOUND_SOUND_BANK_H

#include <windows.h>

// True when DirectSound opened.
bool InitDirectSound(HWND hwnd);
// Releases every sound and DirectSound; any number of times.
void ReleaseDirectSound();

#endif
