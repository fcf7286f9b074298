// A game for the record and replay tests: a box where the pointer is, one where the last
// click went down, and one where the joystick points, on a test hook's virtual joystick.
// With DRIVE_JOYSTICK set (the recorded run) the game moves that joystick itself; a replay
// without it shows the joystick's boxes only if the recording answers for the joystick.
#include "app/pointer.h"
#include "app/shell.h"
#include "display/display.h"
#include "input/joystick.h"

#include "testing.h"

#include <cstdlib>

namespace {

// Attached before WinMain opens DirectInput, as a joystick plugged in before the game starts.
const int g_stick = platform_testing::AttachJoystick(2, 12);
int g_frame = 0;

void Box(int x, int y, int size, DWORD colour)
{
    FillClippedRect(x - size / 2, y - size / 2, size, size, 0, 0, 800, 600, colour);
}

}  // namespace

void InitScene() {}

void RunFrame()
{
    ++g_frame;
    if (std::getenv("DRIVE_JOYSTICK") && g_stick >= 0) {
        // Within about 60% of the range either way, so the box stays on the screen.
        platform_testing::SetJoystickAxis(g_stick, 0, (g_frame * 397) % 40000 - 20000);
        platform_testing::SetJoystickAxis(g_stick, 1, (g_frame * 211) % 40000 - 20000);
        platform_testing::SetJoystickButton(g_stick, 0, g_frame / 40 % 2 == 1);
    }
    if (bJoystick) ReadJoystick();
    FillRect(0, 0, 800, 600, MakeColor(0, 0, 64));
    Box(MouseX, MouseY, 10, MakeColor(255, 255, 255));
    if (LeftDownPos.x >= 0) Box(LeftDownPos.x, LeftDownPos.y, 16, MakeColor(255, 0, 0));
    Box(JoyX, JoyY, 12, bJoyButton0 ? MakeColor(0, 255, 0) : MakeColor(255, 255, 0));
    ShowFrame();
}
