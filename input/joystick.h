// The joystick: the first attached DirectInput joystick, opened, calibrated to the screen size
// and acquired at start-up, and read on demand into a position and direction and button flags.
#ifndef INPUT_JOYSTICK_H
#define INPUT_JOYSTICK_H

#include <windows.h>
#include <dinput.h>

// ---- device and set-up state ----------------------------------------------------------------

extern LPDIRECTINPUT7A pDirectInput;
extern LPDIRECTINPUTDEVICE7A pJoystick;
extern GUID JoyGuid;        // instance GUID of the joystick enumeration found
extern BOOL bJoyFound;      // set by EnumJoystickCallback; never cleared
extern HWND hJoyWnd;        // the window given to InitDirectInput
extern char JoyError[255];  // text of the calibration step that failed; empty until one fails

// ---- read state, written only by ReadJoystick -----------------------------------------------

// The position: half of ScreenWidth (or ScreenHeight) plus the axis. The axes are calibrated at
// start-up, before the display has its 800x600 mode, to half of the initial 1024x768 each way
// (-512..512, -384..384), so at 800x600 JoyX runs from -112 to 912 and JoyY from -84 to 684:
// past the screen's edges. Clamp them where a game needs an on-screen point.
extern int JoyX;
extern int JoyY;
extern bool bJoyLeft;
extern bool bJoyRight;
extern bool bJoyUp;
extern bool bJoyDown;
extern bool bJoyButton0;
extern bool bJoyButton1;
extern bool bJoyButton2;
extern bool bJoyButton3;
extern bool bJoyButton4;
extern bool bJoyButton5;
extern bool bJoyButton6;
extern bool bJoyButton7;
extern bool bJoyButton8;
extern bool bJoyButton9;
extern bool bJoyButton10;

// ---- operations -------------------------------------------------------------------------------

// Creates DirectInput, then opens, configures, calibrates and acquires the first attached
// joystick; true when it was opened. A failed step leaves what it created for ReleaseDirectInput.
bool InitDirectInput(HWND hwnd);
// Unacquires and releases the device, then releases DirectInput; any number of times.
void ReleaseDirectInput();
// Polls the device and updates the read state; a failed read keeps the previous values.
void ReadJoystick();
// Acquires the device (true) or gives it up (false).
void AcquireJoystick(bool acquire);
// Range, dead zone and saturation of both axes; a failure leaves its text in JoyError.
bool CalibrateJoystick();
// Records the first joystick listed and stops the enumeration.
BOOL CALLBACK EnumJoystickCallback(LPCDIDEVICEINSTANCEA instance, LPVOID context);

#endif
