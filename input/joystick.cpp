// Placeholder until the DirectInput joystick lands: no joystick is ever found.
#include "input/joystick.h"

bool InitDirectInput(HWND) { return false; }

void ReleaseDirectInput() {}
