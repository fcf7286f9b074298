// winmm's joystick calls: the numbers a driver takes and the errors of bad arguments. (The
// tests have no joystick of their own on Windows; the Linux tests attach virtual ones.)
#include <windows.h>
#include <mmsystem.h>

#include "support/conformance.h"

namespace {

TEST(Joysticks, BadArgumentsGiveWinmmErrors)
{
    EXPECT_EQ(joyGetNumDevs(), 16u);
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    EXPECT_EQ(joyGetPosEx(0, nullptr), MMRESULT(MMSYSERR_INVALPARAM));
    EXPECT_EQ(joyGetPosEx(16, &info), MMRESULT(JOYERR_PARMS)) << "past the driver's joysticks";
    EXPECT_EQ(joyGetPosEx(99, &info), MMRESULT(JOYERR_PARMS));
    info.dwSize = 10;
    EXPECT_EQ(joyGetPosEx(0, &info), MMRESULT(JOYERR_PARMS)) << "a wrong size";
    info.dwSize = sizeof info + 4;
    EXPECT_EQ(joyGetPosEx(0, &info), MMRESULT(JOYERR_PARMS));
    EXPECT_EQ(joyGetPos(0, nullptr), MMRESULT(MMSYSERR_INVALPARAM));
    JOYINFO plain{};
    EXPECT_EQ(joyGetPos(16, &plain), MMRESULT(JOYERR_PARMS));
}

}  // namespace
