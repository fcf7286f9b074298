// Placeholder until the DirectSound bank lands: opening always succeeds and holds nothing.
#include "sound/sound_bank.h"

bool InitDirectSound(HWND) { return true; }

void ReleaseDirectSound() {}
