// Joysticks plugged in after start, pulled out and plugged in again (SDL's virtual joysticks),
// and pads SDL's game-controller database knows, read in the standard layout.
#include "dinput/tests/dinput_fixture.h"

namespace {

using Hotplug = DirectInputTest;

// Checks how DirectInput follows joysticks that come and go while its object lives, and how a
// known gamepad's raw inputs are laid out. Each test changes virtual joysticks through
// platform_testing and looks at the effect through the object (listing, status, creation) and
// through a device. A device outlives the pull of its pad: it reports the loss, refuses to be
// acquired while the pad is out, and works again after a new Acquire. That rests on the instance
// GUID staying the same when the same pad returns, although the joystick number is taken afresh
// from each attach.
TEST_F(Hotplug, APadPluggedInLaterIsListedAndOpens)
{
    EXPECT_TRUE(Listed().empty()) << "DirectInput started without a joystick";
    int stick = platform_testing::AttachJoystick(2, 4, 0, "late");
    ASSERT_GE(stick, 0);
    EXPECT_EQ(Listed(), std::vector<GUID>{platform_testing::JoystickInstanceGuid(stick)});
    HWND hwnd = MakeShownWindow();
    LPDIRECTINPUTDEVICE7A device = Open(stick, hwnd);
    ASSERT_NE(device, nullptr);
    ASSERT_HR(DI_OK, device->Acquire());
    platform_testing::SetJoystickButton(stick, 2, true);
    EXPECT_EQ(Read(device).rgbButtons[2], 0x80);
}

// The same device is kept through two pulls, the first noticed while the pad is out, the second
// after it is already back.
TEST_F(Hotplug, PulledOutIsLostUntilPluggedBackIn)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick(2, 4, 0, "pad");
    const GUID guid = platform_testing::JoystickInstanceGuid(stick);
    LPDIRECTINPUTDEVICE7A device = Open(stick, hwnd);
    ASSERT_NE(device, nullptr);
    ASSERT_HR(DI_OK, device->Acquire());
    DIJOYSTATE state;

    platform_testing::DetachJoystick(stick);
    EXPECT_HR(DIERR_INPUTLOST, device->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DIERR_INPUTLOST, device->Acquire()) << "nothing to acquire while it is out";
    // The loss was told by the first read; from then on the device is simply one that is not
    // acquired.
    EXPECT_HR(DIERR_NOTACQUIRED, device->GetDeviceState(sizeof state, &state));
    EXPECT_TRUE(Listed().empty());
    EXPECT_HR(DI_NOTATTACHED, directInput->GetDeviceStatus(guid));
    // GetCapabilities needs dwSize filled in beforehand. It still succeeds with the pad out, and
    // the cleared DIDC_ATTACHED flag is what tells the difference.
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_HR(DI_OK, device->GetCapabilities(&caps));
    EXPECT_FALSE(caps.dwFlags & DIDC_ATTACHED);

    int again = platform_testing::AttachJoystick(2, 4, 0, "pad");
    ASSERT_GE(again, 0);
    EXPECT_EQ(platform_testing::JoystickInstanceGuid(again), guid)
        << "the same pad plugged back in is the same instance";
    EXPECT_EQ(Listed(), std::vector<GUID>{guid});
    EXPECT_HR(DI_OK, directInput->GetDeviceStatus(guid));
    ASSERT_HR(DI_OK, device->Acquire()) << "the device takes the pad again";
    // The raw axis runs from -32768 to 32767 and the device's from 0 to 65535, so 32767 + 32768 =
    // 65535.
    platform_testing::SetJoystickAxis(again, 0, 32767);
    platform_testing::SetJoystickButton(again, 1, true);
    DIJOYSTATE read = Read(device);
    EXPECT_EQ(read.lX, 65535) << "read from the pad plugged back in";
    EXPECT_EQ(read.rgbButtons[1], 0x80);

    // Pulled and plugged in again with no call on the device in between. The return of the pad
    // does not hide the pull: the device still has to be acquired anew.
    platform_testing::DetachJoystick(again);
    int third = platform_testing::AttachJoystick(2, 4, 0, "pad");
    EXPECT_EQ(platform_testing::JoystickInstanceGuid(third), guid) << "and a third time";
    EXPECT_HR(DIERR_INPUTLOST, device->Poll()) << "the pull went unseen until now";
    // Poll does not use up the report of the loss, so the read after it says DIERR_INPUTLOST and
    // not DIERR_NOTACQUIRED.
    EXPECT_HR(DIERR_INPUTLOST, device->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DI_OK, device->Acquire());
}

TEST_F(Hotplug, ADeviceForAPadNotPluggedInIsRefused)
{
    int stick = platform_testing::AttachJoystick();
    const GUID guid = platform_testing::JoystickInstanceGuid(stick);
    platform_testing::DetachJoystick(stick);
    // Starts as a non-null pointer, so that the null found afterwards must have been written by
    // the refused call.
    LPVOID device = this;
    EXPECT_HR(DIERR_DEVICENOTREG,
              directInput->CreateDeviceEx(guid, IID_IDirectInputDevice7A, &device, nullptr));
    EXPECT_EQ(device, nullptr);
}

TEST_F(Hotplug, APadOfTheControllerDatabaseHasTheStandardLayout)
{
    HWND hwnd = MakeShownWindow();
    int pad = platform_testing::AttachGamepad("Standard Pad");
    ASSERT_GE(pad, 0);
    DIDEVICEINSTANCEA instance{};
    // Takes the first joystick and stops. The structure is copied whole, as the listed one is lent
    // for the callback.
    auto keep = [](LPCDIDEVICEINSTANCEA listed, LPVOID context) -> BOOL {
        *static_cast<DIDEVICEINSTANCEA*>(context) = *listed;
        return DIENUM_STOP;
    };
    ASSERT_HR(DI_OK,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, keep, &instance, DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(GET_DIDEVICE_SUBTYPE(instance.dwDevType), DIDEVTYPEJOYSTICK_GAMEPAD);
    LPDIRECTINPUTDEVICE7A device = Open(pad, hwnd);
    ASSERT_NE(device, nullptr);
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_HR(DI_OK, device->GetCapabilities(&caps));
    // Six raw axes become five because the two triggers share Z. The four directions of the pad
    // become the POV, which leaves ten buttons.
    EXPECT_EQ(caps.dwAxes, 5u);
    EXPECT_EQ(caps.dwButtons, 10u);
    EXPECT_EQ(caps.dwPOVs, 1u);
    ASSERT_HR(DI_OK, device->Acquire());

    // Raw: 0 left x, 1 left y, 2 right x, 3 right y, 4 left trigger, 5 right trigger.
    platform_testing::SetJoystickAxis(pad, 0, -32768);
    platform_testing::SetJoystickAxis(pad, 3, 32767);
    platform_testing::SetJoystickAxis(pad, 4, 32767);  // the left trigger all the way
    // A raw trigger rests at -32768, not at 0, so the right one has to be set to its low end to
    // count as released.
    platform_testing::SetJoystickAxis(pad, 5, -32768);
    // Raw: 9 the left shoulder, 4 Back, 11 the pad's up.
    platform_testing::SetJoystickButton(pad, 9, true);
    platform_testing::SetJoystickButton(pad, 4, true);
    platform_testing::SetJoystickButton(pad, 11, true);
    DIJOYSTATE state = Read(device);
    EXPECT_EQ(state.lX, 0) << "the left stick on X";
    // The untouched raw value 0 lands at 0 + 32768, the middle of the range.
    EXPECT_EQ(state.lY, 32768) << "the left stick's Y at rest";
    EXPECT_EQ(state.lRy, 65535) << "the right stick on Rx and Ry";
    EXPECT_EQ(state.lZ, 65535) << "the left trigger up Z";
    EXPECT_EQ(state.rgdwPOV[0], 0u) << "the pad on the first POV";
    // Raw 9, the left shoulder, arrives as button 4 and raw 4, Back, as button 6. Raw 11 shows up
    // in the POV as 0, which is up, and in no button.
    const BYTE buttons[10] = {0, 0, 0, 0, 0x80, 0, 0x80, 0, 0, 0};
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(state.rgbButtons[b], buttons[b]) << "A B X Y LB RB Back Start LS RS: " << b;

    // The triggers swap ends, which takes the shared Z from 65535 to 0.
    platform_testing::SetJoystickAxis(pad, 4, -32768);
    platform_testing::SetJoystickAxis(pad, 5, 32767);  // the right trigger all the way
    EXPECT_EQ(Read(device).lZ, 0) << "the right trigger down Z";
}

}  // namespace
