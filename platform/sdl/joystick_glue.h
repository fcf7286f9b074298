// The SDL glue's joysticks (joystick_sdl.cpp), for DirectInput: SDL's joysticks by instance id,
// their state, and the loss of the foreground as SDL reports it.
#ifndef PLATFORM_SDL_JOYSTICK_GLUE_H
#define PLATFORM_SDL_JOYSTICK_GLUE_H

#include <windows.h>

#include <cstdint>
#include <vector>

struct _SDL_Joystick;
struct DIDEVICEINSTANCEA;

namespace platform_sdl::joystick {

// Starts SDL's joystick subsystem once, with background events on (DirectInput applies the
// foreground rules). False when SDL cannot start it.
bool EnsureJoysticks();
void UpdateJoysticks();  // SDL reads its joysticks, notices attached and detached ones
std::vector<int32_t> AttachedJoysticks();  // in SDL's order
// The instance GUID DirectInput lists a joystick under, and back (-1 when none matches).
GUID InstanceGuidOf(int32_t id);
int32_t JoystickOfGuid(const GUID& guid);
void DescribeJoystick(int32_t id, DIDEVICEINSTANCEA* instance);
_SDL_Joystick* OpenJoystick(int32_t id);  // null when it is no longer attached
void CloseJoystick(_SDL_Joystick* joystick);

// An open joystick's state: SDL's axes (-32768..32767), hats (SDL's bit masks), buttons.
bool IsAttached(_SDL_Joystick* joystick);
int AxisCount(_SDL_Joystick* joystick);
int HatCount(_SDL_Joystick* joystick);
int ButtonCount(_SDL_Joystick* joystick);
int Axis(_SDL_Joystick* joystick, int axis);
// A hat's position in hundredths of a degree clockwise from up, or -1 when centred.
long HatAngle(_SDL_Joystick* joystick, int hat);
bool Button(_SDL_Joystick* joystick, int button);

// Called with a window that loses the foreground as SDL queues the event (a loss and regain
// between two reads is caught), and with null when every device loses its input (a test hook).
void SetForegroundLossHandler(void (*handler)(HWND hwnd));

}  // namespace platform_sdl::joystick

#endif
