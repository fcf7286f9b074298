// A game on the layer that tells its page what input reaches it: each frame it reads the
// joystick and prints one line whenever the layer's mouse or joystick state changes,
//   mouse X Y LEFT RIGHT
//   joystick X Y LEFT RIGHT UP DOWN BUTTON0 BUTTON1
// and once at the start whether a joystick was opened ("joystick found 1", or 0 and the
// calibration step that failed). Escape ends it.
#include "app/pointer.h"
#include "app/scene.h"
#include "app/shell.h"
#include "display/display.h"
#include "input/joystick.h"

#include <cstdio>
#include <string>

namespace {

std::string LastMouse, LastJoystick;

void Tell(std::string* last, const std::string& line)
{
    if (line == *last) return;
    *last = line;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

void InitScene() { std::printf("joystick found %d %s\n", bJoystick ? 1 : 0, JoyError); }

void RunFrame()
{
    if (bJoystick) ReadJoystick();
    char line[160];
    std::snprintf(line, sizeof line, "mouse %d %d %d %d", MouseX, MouseY, bMouseLeft ? 1 : 0,
                  bMouseRight ? 1 : 0);
    Tell(&LastMouse, line);
    if (bJoystick) {
        std::snprintf(line, sizeof line, "joystick %d %d %d %d %d %d %d %d", JoyX, JoyY, bJoyLeft,
                      bJoyRight, bJoyUp, bJoyDown, bJoyButton0, bJoyButton1);
        Tell(&LastJoystick, line);
    }
    FillRect(0, 0, ScreenWidth, ScreenHeight, MakeColor(bMouseLeft ? 200 : 20, 20, 20));
    ShowFrame();
}
