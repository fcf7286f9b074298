// Reading the joystick at 800x600 after the start-up calibration at 1024x768: position,
// direction thresholds, button flags, and what lost input and a released device leave.
#include "hooked/joystick_fixture.h"
#include "hooked/stand_in_dinput.h"

#include "app/shell.h"

namespace {

using JoystickRead = JoystickTest;

TEST_F(JoystickRead, PositionAndDirections)
{
    // X reports -512..512 and Y -384..384, with the dead zone below 10 % of the travel and the
    // end past 90 %: lX = 512 * (d - 0.1) / 0.8 for a deflection d (raw / 32768 below 0,
    // raw / 32767 above). Every direction switches once lX or lY passes 200.
    const struct {
        const char* name;
        int rawX, rawY;
        int x, y;
        bool left, right, up, down;
    } cases[] = {
        {"centred", 0, 0, 400, 300, false, false, false, false},
        {"lX -200", -13517, 0, 200, 300, false, false, false, false},
        {"lX -201", -13568, 0, 199, 300, true, false, false, false},
        {"lX 200", 13517, 0, 600, 300, false, false, false, false},
        {"lX 201", 13568, 0, 601, 300, false, true, false, false},
        {"lY 200", 0, 16930, 400, 500, false, false, false, false},
        {"lY 201", 0, 16998, 400, 501, false, false, false, true},
        {"lY -200", 0, -16930, 400, 100, false, false, false, false},
        {"lY -201", 0, -16998, 400, 99, false, false, true, false},
        {"X inside the dead zone", 3276, 0, 400, 300, false, false, false, false},
        {"X inside the dead zone, left", -3276, 0, 400, 300, false, false, false, false},
        {"X half way", 16384, 0, 656, 300, false, true, false, false},
        {"X past the saturation", 29491, 0, 912, 300, false, true, false, false},
        {"X past the saturation, left", -29492, 0, -112, 300, true, false, false, false},
        {"Y at its ends", 0, 32767, 400, 684, false, false, false, true},
        {"upper left corner", -32768, -32768, -112, -84, true, false, true, false},
    };
    StartWithJoystick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform_testing::SetJoystickAxis(stick, 0, c.rawX);
        platform_testing::SetJoystickAxis(stick, 1, c.rawY);
        ReadJoystick();
        EXPECT_EQ(JoyX, c.x);
        EXPECT_EQ(JoyY, c.y);
        EXPECT_EQ(bJoyLeft, c.left);
        EXPECT_EQ(bJoyRight, c.right);
        EXPECT_EQ(bJoyUp, c.up);
        EXPECT_EQ(bJoyDown, c.down);
    }
}

TEST_F(JoystickRead, EachButtonSetsItsOwnFlag)
{
    StartWithJoystick();
    for (int button = 0; button <= 11; ++button) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        for (int other = 0; other <= 11; ++other)
            platform_testing::SetJoystickButton(stick, other, other == button);
        ReadJoystick();
        std::vector<bool> flags = Snapshot().flags;
        for (int n = 0; n <= 10; ++n) EXPECT_EQ(flags[4 + n], n == button) << "bJoyButton" << n;
        for (int d = 0; d < 4; ++d) EXPECT_FALSE(flags[d]) << "no direction";
    }
}

// A device that reports a state no SDL joystick gives: buttons with bits other than 0x80.
class StateDevice final : public StandInDevice {
public:
    DIJOYSTATE state{};
    HRESULT STDMETHODCALLTYPE Acquire() override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override
    {
        if (size != sizeof state) return DIERR_INVALIDPARAM;
        *static_cast<DIJOYSTATE*>(data) = state;
        return DI_OK;
    }
    HRESULT STDMETHODCALLTYPE Poll() override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD) override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT) override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID, LPCDIPROPHEADER) override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE Unacquire() override { return DI_OK; }
};

TEST_F(JoystickRead, OnlyBit0x80OfAButtonCounts)
{
    StateDevice device;
    pJoystick = &device;
    ScreenWidth = 800;
    ScreenHeight = 600;
    for (BYTE value : {0x80, 0x7F, 0xFF, 0x01, 0x00}) {
        SCOPED_TRACE(testing::Message() << "rgbButtons[3] = " << int(value));
        device.state.rgbButtons[3] = value;
        device.state.rgbButtons[11] = 0x80;
        ReadJoystick();
        EXPECT_EQ(bJoyButton3, (value & 0x80) != 0);
        EXPECT_FALSE(bJoyButton2);
        EXPECT_FALSE(bJoyButton4);
        EXPECT_FALSE(bJoyButton10) << "button 11 has no flag";
    }
    pJoystick = nullptr;
}

TEST_F(JoystickRead, LostInputIsReacquiredOnce)
{
    auto pump = [] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    };
    const struct {
        const char* name;
        void (*lose)(void (*pump)());
        bool retryReads;
    } cases[] = {
        {"injected loss", [](void (*)()) { platform_testing::LoseJoystickInput(); }, true},
        {"minimised and restored since the last read",
         [](void (*pump)()) {
             platform_testing::PushMinimized(true);
             platform_testing::PushMinimized(false);
             pump();
         },
         true},
        {"first read reports the loss",
         [](void (*)()) {
             platform_testing::FailCall("IDirectInputDevice7A::GetDeviceState", DIERR_INPUTLOST);
         },
         true},
        {"still minimised: acquiring fails",
         [](void (*pump)()) {
             platform_testing::PushMinimized(true);
             pump();
         },
         false},
        {"acquiring refused",
         [](void (*)()) {
             platform_testing::LoseJoystickInput();
             platform_testing::FailCall("IDirectInputDevice7A::Acquire", DIERR_OTHERAPPHASPRIO);
         },
         false},
        {"both reads report the loss: no third read",
         [](void (*)()) {
             platform_testing::FailCall("IDirectInputDevice7A::GetDeviceState", DIERR_INPUTLOST);
             platform_testing::FailCall("IDirectInputDevice7A::GetDeviceState", DIERR_INPUTLOST);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartWithJoystick();
        platform_testing::SetJoystickAxis(stick, 0, -29492);
        platform_testing::SetJoystickButton(stick, 2, true);
        ReadJoystick();
        ASSERT_EQ(JoyX, -112);
        ASSERT_TRUE(bJoyButton2);
        ReadState before = Snapshot();

        platform_testing::SetJoystickAxis(stick, 0, 29491);
        platform_testing::SetJoystickAxis(stick, 1, 32767);
        platform_testing::SetJoystickButton(stick, 2, false);
        platform_testing::SetJoystickButton(stick, 4, true);
        c.lose(pump);
        ReadJoystick();
        if (c.retryReads) {
            EXPECT_EQ(JoyX, 912);
            EXPECT_EQ(JoyY, 684);
            EXPECT_FALSE(bJoyButton2);
            EXPECT_TRUE(bJoyButton4);
        } else {
            EXPECT_TRUE(Snapshot() == before) << "the read state keeps its values";
        }
    }
}

TEST_F(JoystickRead, GivenUpDeviceReadsNothingUntilTakenBack)
{
    StartWithJoystick();
    ReadJoystick();
    ReadState centred = Snapshot();
    AcquireJoystick(false);
    platform_testing::SetJoystickAxis(stick, 0, 32767);
    ReadJoystick();
    EXPECT_TRUE(Snapshot() == centred) << "a device not acquired is not read";
    AcquireJoystick(true);
    ReadJoystick();
    EXPECT_EQ(JoyX, 912);
}

}  // namespace
