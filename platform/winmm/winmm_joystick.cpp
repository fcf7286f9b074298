// winmm's joystick calls over the glue's joysticks: joystick N is the Nth plugged in, its first
// six axes (in DirectInput's order) X, Y, Z, R, U and V from 0 to 65535, its first hat the POV,
// up to 32 buttons. The answers are recorded and replayed as the joystick's state.
#include <mmsystem.h>

#include "replay/replay.h"
#include "sdl/joystick_glue.h"

#include <cstring>
#include <vector>

namespace {

// Windows' joystick driver takes 16 joysticks.
constexpr UINT kJoysticks = 16;

// The live state of attached joystick `index`; false when there is none.
bool ReadJoystick(UINT index, JOYINFOEX* info)
{
    namespace glue = platform_sdl::joystick;
    if (!glue::EnsureJoysticks()) return false;
    glue::UpdateJoysticks();
    std::vector<int> attached = glue::AttachedSlots();
    if (index >= attached.size()) return false;
    glue::Pad* joystick = glue::OpenPad(attached[index]);
    if (!joystick) return false;
    DWORD* axes[] = {&info->dwXpos, &info->dwYpos, &info->dwZpos,
                     &info->dwRpos, &info->dwUpos, &info->dwVpos};
    int axisCount = glue::AxisCount(joystick);
    for (int i = 0; i < 6; ++i)
        *axes[i] = i < axisCount ? static_cast<DWORD>(glue::Axis(joystick, i) + 32768) : 32768;
    info->dwButtons = 0;
    info->dwButtonNumber = 0;
    int buttons = glue::ButtonCount(joystick);
    for (int i = 0; i < buttons && i < 32; ++i) {
        if (!glue::Button(joystick, i)) continue;
        info->dwButtons |= 1u << i;
        ++info->dwButtonNumber;
    }
    long angle = glue::HatCount(joystick) > 0 ? glue::HatAngle(joystick, 0) : -1;
    info->dwPOV = angle < 0 ? JOY_POVCENTERED : static_cast<DWORD>(angle);
    glue::ClosePad(joystick);
    return true;
}

}  // namespace

UINT WINAPI joyGetNumDevs(void) { return kJoysticks; }

MMRESULT WINAPI joyGetPosEx(UINT joystick, LPJOYINFOEX info)
{
    if (!info) return MMSYSERR_INVALPARAM;
    if (info->dwSize != sizeof(JOYINFOEX) || joystick >= kJoysticks) return JOYERR_PARMS;
    // As a record: whether the joystick answered, then its state.
    JOYINFOEX live{};
    live.dwSize = sizeof live;
    bool attached = ReadJoystick(joystick, &live);
    live.dwFlags = attached ? 1 : 0;
    platform_replay::Filled(platform_replay::Call::JoyGetPosEx, joystick, 0, &live, sizeof live);
    // No joystick at that number: Windows names the number invalid.
    if (!live.dwFlags) return JOYERR_PARMS;
    DWORD flags = info->dwFlags;
    live.dwFlags = flags;
    *info = live;
    return JOYERR_NOERROR;
}

MMRESULT WINAPI joyGetPos(UINT joystick, LPJOYINFO info)
{
    if (!info) return MMSYSERR_INVALPARAM;
    JOYINFOEX ex{};
    ex.dwSize = sizeof ex;
    ex.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNBUTTONS;
    MMRESULT result = joyGetPosEx(joystick, &ex);
    if (result != JOYERR_NOERROR) return result;
    info->wXpos = ex.dwXpos;
    info->wYpos = ex.dwYpos;
    info->wZpos = ex.dwZpos;
    info->wButtons = ex.dwButtons & 0xF;
    return JOYERR_NOERROR;
}
