// Opening the joystick: which one InitDirectInput opens, the calibration it applies, what each
// failing step leaves behind, and ReleaseDirectInput.
#include "hooked/joystick_fixture.h"

#include "app/shell.h"
#include "support/test_scene.h"

#include <string>

namespace {

using JoystickInit = JoystickTest;

// The reading of one axis at a raw position, read straight from the device.
LONG AxisAt(int stick, int axis, int raw)
{
    platform_testing::SetJoystickAxis(stick, axis, raw);
    DIJOYSTATE state{};
    EXPECT_EQ(pJoystick->GetDeviceState(sizeof state, &state), DI_OK);
    return axis == 0 ? state.lX : state.lY;
}

TEST_F(JoystickInit, OpensTheFirstListedJoystickOfTwo)
{
    int first = platform_testing::AttachJoystick(2, 12, 0, "first");
    int second = platform_testing::AttachJoystick(2, 12, 0, "second");
    platform_testing::SetJoystickAxis(first, 0, 32767);
    platform_testing::SetJoystickAxis(second, 0, -32768);
    ASSERT_NE(OpenGameWindow(), nullptr);
    ASSERT_TRUE(InitDirectInput(hMainWnd));
    EXPECT_EQ(JoyGuid, platform_testing::JoystickInstanceGuid(first))
        << "the callback ran for the first one only";
    EXPECT_EQ(bJoyFound, 1);
    EXPECT_EQ(hJoyWnd, hMainWnd);
    ReadJoystick();
    EXPECT_EQ(JoyX, 512 + 512) << "readings come from the first joystick";
}

TEST_F(JoystickInit, WinMainCalibratesAt1024x768AndReadsAt800x600)
{
    stick = platform_testing::AttachJoystick();
    platform_testing::SetJoystickAxis(stick, 0, 32767);
    platform_testing::SetJoystickAxis(stick, 1, 32767);
    bool joystickAtFrame = false;
    test_scene::onRunFrame = [&] {
        joystickAtFrame = bJoystick;
        ReadJoystick();
        bQuit = true;
    };
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_TRUE(joystickAtFrame);
    EXPECT_EQ(JoyX, 400 + 512) << "X was calibrated to -512..512";
    EXPECT_EQ(JoyY, 300 + 384) << "Y was calibrated to -384..384";
    EXPECT_TRUE(bJoyRight);
    EXPECT_TRUE(bJoyDown);
    EXPECT_EQ(pJoystick, nullptr) << "the window's destruction released the joystick";
    EXPECT_EQ(pDirectInput, nullptr);
}

TEST_F(JoystickInit, AllSixStepsSucceedingLeaveJoyErrorAsItWas)
{
    stick = platform_testing::AttachJoystick();
    ASSERT_NE(OpenGameWindow(), nullptr);
    wsprintfA(JoyError, "%s", "earlier text");
    ASSERT_TRUE(InitDirectInput(hMainWnd));
    EXPECT_STREQ(JoyError, "earlier text");
    EXPECT_EQ(AxisAt(stick, 0, 3000), 0) << "X dead zone";
    EXPECT_EQ(AxisAt(stick, 1, -3000), 0) << "Y dead zone";
    EXPECT_EQ(AxisAt(stick, 0, -31129), -512) << "X saturation at 95 %";
    EXPECT_EQ(AxisAt(stick, 1, 31129), 384) << "Y saturation at 95 %";
}

TEST_F(JoystickInit, FailedCalibrationStepKeepsEarlierSettingsAndAcquiresNothing)
{
    const char* texts[] = {"Calibrate X error", "Calibrate Y error", "Dead zone X error",
                           "Dead zone Y error", "Saturation Error",  "Saturation Error"};
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << " fails");
        Restart();
        stick = platform_testing::AttachJoystick();
        ASSERT_NE(OpenGameWindow(), nullptr);
        platform_testing::FailCall("IDirectInputDevice7A::SetProperty", DIERR_INVALIDPARAM,
                                   step - 1);

        EXPECT_FALSE(InitDirectInput(hMainWnd));
        EXPECT_STREQ(JoyError, texts[step - 1]);
        ASSERT_NE(pJoystick, nullptr);
        DIJOYSTATE state;
        EXPECT_EQ(pJoystick->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);

        // Which settings each axis has, seen in its readings once acquired by hand.
        AcquireJoystick(true);
        for (int axis = 0; axis < 2; ++axis) {
            SCOPED_TRACE(axis == 0 ? "X" : "Y");
            bool range = step > 1 + axis, deadZone = step > 3 + axis, saturation = step > 5 + axis;
            LONG half = axis == 0 ? 512 : 384;
            EXPECT_EQ(AxisAt(stick, axis, 32767), range ? half : 65535);
            LONG small = AxisAt(stick, axis, 3000);
            if (!range) {
                EXPECT_EQ(small, 32768 + 3000);
            } else if (deadZone) {
                EXPECT_EQ(small, 0);
            } else {
                EXPECT_GT(small, 0);
            }
            LONG nearEnd = AxisAt(stick, axis, 31129);
            if (range && saturation) {
                EXPECT_EQ(nearEnd, half);
            } else if (range) {
                EXPECT_LT(nearEnd, half);
            }
        }
    }
}

TEST_F(JoystickInit, FailedSetUpStepKeepsWhatWasCreated)
{
    const struct {
        const char* call;
        bool directInput, joystick, found;
    } cases[] = {
        {"DirectInputCreateEx", false, false, false},
        {"IDirectInput7A::EnumDevices", true, false, false},
        {"IDirectInput7A::CreateDeviceEx", true, false, true},
        {"IDirectInputDevice7A::SetCooperativeLevel", true, true, true},
        {"IDirectInputDevice7A::SetDataFormat", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Restart();
        stick = platform_testing::AttachJoystick();
        ASSERT_NE(OpenGameWindow(), nullptr);
        platform_testing::FailCall(c.call, DIERR_GENERIC);

        EXPECT_FALSE(InitDirectInput(hMainWnd));
        EXPECT_EQ(pDirectInput != nullptr, c.directInput);
        EXPECT_EQ(pJoystick != nullptr, c.joystick);
        EXPECT_EQ(bJoyFound, c.found ? 1 : 0);
        EXPECT_STREQ(JoyError, "") << "the calibration was not reached";
        if (pJoystick) {
            DIJOYSTATE state;
            EXPECT_EQ(pJoystick->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
        }
        ReleaseDirectInput();
        EXPECT_EQ(pDirectInput, nullptr);
        EXPECT_EQ(pJoystick, nullptr);
    }
}

TEST_F(JoystickInit, FailedAcquireStillOpensTheJoystick)
{
    stick = platform_testing::AttachJoystick();
    ASSERT_NE(OpenGameWindow(), nullptr);
    platform_testing::FailCall("IDirectInputDevice7A::Acquire", DIERR_OTHERAPPHASPRIO);
    EXPECT_TRUE(InitDirectInput(hMainWnd));
    DIJOYSTATE state;
    EXPECT_EQ(pJoystick->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    AcquireJoystick(true);
    EXPECT_EQ(pJoystick->GetDeviceState(sizeof state, &state), DI_OK);
}

TEST_F(JoystickInit, ReleaseUnacquiresAndReleasesDeviceThenDirectInput)
{
    StartWithJoystick();
    LPDIRECTINPUTDEVICE7A device = pJoystick;
    LPDIRECTINPUT7A directInput = pDirectInput;
    device->AddRef();
    directInput->AddRef();
    ReleaseDirectInput();
    EXPECT_EQ(pJoystick, nullptr);
    EXPECT_EQ(pDirectInput, nullptr);
    DIJOYSTATE state;
    EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED) << "unacquired";
    ReleaseDirectInput();
    EXPECT_EQ(device->Release(), 0u) << "the layer's one reference was released, once";
    EXPECT_EQ(directInput->Release(), 0u);
}

}  // namespace
