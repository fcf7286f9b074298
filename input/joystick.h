// The joystick: the first attached DirectInput joystick, opened and calibrated at start-up.
#ifndef INPUT_JOYSTICK_H
#define INPUT_JOYSTICK_H

#include <windows.h>

// True when a joystick was opened.
bool InitDirectInput(HWND hwnd);
// Releases what InitDirectInput created; any number of times.
void ReleaseDirectInput();

#endif
