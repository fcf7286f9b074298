// winmm's joystick calls over a virtual joystick: axes from 0 to 65535, buttons as bits and
// counted, the first hat as the POV in hundredths of a degree; a joystick not plugged in is an
// invalid number.
#include <windows.h>
#include <mmsystem.h>

#include "testing.h"

#include <gtest/gtest.h>

namespace {

// Sets up a virtual joystick through the test hooks and checks what joyGetPosEx and joyGetPos
// report for it. State set by the hooks is read back through Read, so each change needs a new call
// to be seen. Reset before and after keeps one test's joystick out of the next.
class WinmmJoystick : public ::testing::Test {
protected:
    void SetUp() override { platform_testing::Reset(); }
    void TearDown() override { platform_testing::Reset(); }
    static JOYINFOEX Read(UINT joystick, MMRESULT* result)
    {
        JOYINFOEX info{};
        // joyGetPosEx answers JOYERR_PARMS for a wrong dwSize too, which would pass for an absent
        // joystick.
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNALL;
        *result = joyGetPosEx(joystick, &info);
        return info;
    }
};

TEST_F(WinmmJoystick, AxesButtonsAndThePovOfTheFirstJoystick)
{
    MMRESULT result = 0;
    Read(0, &result);
    EXPECT_EQ(result, MMRESULT(JOYERR_PARMS)) << "none plugged in";
    // The hooks take the returned handle, while the joy calls take the place among attached
    // joysticks, here 0.
    int joystick = platform_testing::AttachJoystick(3, 6, 1);
    ASSERT_GE(joystick, 0);
    platform_testing::SetJoystickAxis(joystick, 0, -32768);
    platform_testing::SetJoystickAxis(joystick, 1, 32767);
    platform_testing::SetJoystickAxis(joystick, 2, 0);
    platform_testing::SetJoystickButton(joystick, 0, true);
    platform_testing::SetJoystickButton(joystick, 4, true);
    platform_testing::SetJoystickHat(joystick, 0, 2);  // right
    JOYINFOEX info = Read(0, &result);
    ASSERT_EQ(result, MMRESULT(JOYERR_NOERROR));
    // Axes are shifted by 32768: -32768 gives 0, 32767 gives 65535 and 0 gives 32768.
    EXPECT_EQ(info.dwXpos, 0u);
    EXPECT_EQ(info.dwYpos, 65535u);
    EXPECT_EQ(info.dwZpos, 32768u);
    EXPECT_EQ(info.dwRpos, 32768u) << "an axis it lacks is centred";
    EXPECT_EQ(info.dwButtons, JOY_BUTTON1 | 0x10u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwPOV, DWORD(JOY_POVRIGHT));
    EXPECT_EQ(info.dwSize, sizeof info);

    platform_testing::SetJoystickHat(joystick, 0, 0);
    platform_testing::SetJoystickButton(joystick, 0, false);
    info = Read(0, &result);
    EXPECT_EQ(info.dwPOV, DWORD(JOY_POVCENTERED));
    EXPECT_EQ(info.dwButtons, 0x10u);
    JOYINFO plain{};
    ASSERT_EQ(joyGetPos(0, &plain), MMRESULT(JOYERR_NOERROR));
    EXPECT_EQ(plain.wXpos, 0u);
    // Button 4 is still held, but joyGetPos masks with 0xF: 0x10 & 0xF is 0.
    EXPECT_EQ(plain.wButtons, 0u) << "only the first four buttons";

    Read(1, &result);
    EXPECT_EQ(result, MMRESULT(JOYERR_PARMS)) << "one joystick: number 1 is none";
    platform_testing::DetachJoystick(joystick);
    Read(0, &result);
    EXPECT_EQ(result, MMRESULT(JOYERR_PARMS)) << "pulled out";
}

}  // namespace
