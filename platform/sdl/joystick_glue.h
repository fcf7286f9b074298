// The SDL glue's joysticks (joystick_sdl.cpp), for DirectInput: every pad seen keeps a slot
// (and so its instance GUID) from when it is first plugged in, and takes it again when plugged
// back in; pads SDL's game-controller database knows are read in the standard layout, others
// raw. Also the loss of the foreground as SDL reports it.
#ifndef PLATFORM_SDL_JOYSTICK_GLUE_H
#define PLATFORM_SDL_JOYSTICK_GLUE_H

#include <windows.h>

#include <cstdint>
#include <vector>

struct DIDEVICEINSTANCEA;

namespace platform_sdl::joystick {

// Starts SDL's joystick and game-controller subsystems once, with background events on
// (DirectInput applies the foreground rules). False when SDL cannot start them.
bool EnsureJoysticks();
void UpdateJoysticks();  // SDL reads its joysticks, notices pads plugged in and pulled out
std::vector<int> AttachedSlots();  // the slots of the pads plugged in, in the order first seen
// The instance GUID DirectInput lists a slot under, and back (-1 when no slot has it).
GUID InstanceGuidOf(int slot);
int SlotOfGuid(const GUID& guid);
bool SlotAttached(int slot);
void DescribeJoystick(int slot, DIDEVICEINSTANCEA* instance);

// An open pad: its slot's pad while that is plugged in, again once it is plugged back in.
struct Pad;
Pad* OpenPad(int slot);  // null when the slot's pad is not plugged in
void ClosePad(Pad* pad);
// Whether the pad opened is still plugged in; a pad pulled out stays out for this handle until
// Reconnect, which reopens its slot's pad once that is plugged back in.
bool PadConnected(Pad* pad);
bool Reconnect(Pad* pad);
// Its controls: axes X, Y, Z, Rx, Ry, Rz and sliders in DirectInput's order (-32768..32767),
// hats, buttons. The standard layout is the one Windows gives an Xbox pad: the left stick on
// X and Y, both triggers on Z (left up, right down), the right stick on Rx and Ry, the pad on
// the first hat and buttons A, B, X, Y, the shoulders, Back, Start and the sticks' presses.
int AxisCount(Pad* pad);
int HatCount(Pad* pad);
int ButtonCount(Pad* pad);
int Axis(Pad* pad, int axis);
// A hat's position in hundredths of a degree clockwise from up, or -1 when centred.
long HatAngle(Pad* pad, int hat);
bool Button(Pad* pad, int button);

// SDL's milliseconds, the clock its input events carry.
uint32_t Now();

// Called with a window that loses the foreground as SDL queues the event (a loss and regain
// between two reads is caught), and with null when every device loses its input (a test hook).
void SetForegroundLossHandler(void (*handler)(HWND hwnd));

}  // namespace platform_sdl::joystick

#endif
