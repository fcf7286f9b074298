// GetKeyboardState: the key states GetKeyState reads, all 256 at once, recorded and replayed
// as one answer.
#include "user32/user32_internal.h"

#include "replay/replay.h"

BOOL WINAPI GetKeyboardState(PBYTE keys)
{
    if (!keys) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    BYTE live[256];
    live[0] = 0;
    for (int vkey = 1; vkey < 256; ++vkey) live[vkey] = platform_user32::KeyStateOf(vkey);
    platform_replay::Filled(platform_replay::Call::GetKeyboardState, 0, 0, live, sizeof live);
    for (int vkey = 0; vkey < 256; ++vkey) keys[vkey] = live[vkey];
    return TRUE;
}
