// The sound bank: DirectSound at priority level and up to 400 numbered sounds, each a static
// buffer holding the whole sample data of one WAV file, played with pan, volume, frequency
// and looping.
#ifndef SOUND_SOUND_BANK_H
#define SOUND_SOUND_BANK_H

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "sound/wave_file.h"

const int MaxSounds = 400;  // sound numbers run from 0 to 399

extern LPDIRECTSOUND pDirectSound;
extern LPDIRECTSOUNDBUFFER SoundBuffer[MaxSounds];  // a null entry is an empty number
extern WaveFile* pWave;  // the reader of the latest load, still open on its file
extern int NextSound;    // the number AddSound fills next

// True when DirectSound opened; reports nothing itself.
bool InitDirectSound(HWND hwnd);
// Releases the reader, every sound and DirectSound; any number of times.
void ReleaseDirectSound();
// Loads the WAV file into sound `number` (0 to 399), replacing what it held. A failure after
// the number was accepted is reported through FatalError.
bool LoadSound(int& number, const char* fileName);
// Loads the WAV file as sound NextSound and returns its number, or -1.
int AddSound(const char* fileName);
// Rewind, set volume and pan, play: once, or with the play flags (DSBPLAY_LOOPING repeats).
void StartSound(int pan, int volume, int number);
void StartSoundEx(int pan, int volume, DWORD flags, int number);
void StopSound(int number);
void SetSoundFrequency(int number, DWORD frequency);
bool IsSoundPlaying(int number);

#endif
