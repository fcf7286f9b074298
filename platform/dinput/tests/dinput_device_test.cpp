// DirectInput joystick devices on virtual joysticks: axis properties applied as DirectInput
// applies them, buttons and hats in DIJOYSTATE, acquisition and the foreground rules.
#include "dinput_fixture.h"

namespace {

using JoystickDevice = DirectInputTest;

TEST_F(JoystickDevice, AxisReadsThroughRangeDeadZoneAndSaturation)
{
    const struct {
        LONG min, max;
        DWORD deadZone, saturation;
        int raw;
        LONG expected;
    } cases[] = {
        // DirectInput's defaults: 0..65535, the raw position shifted.
        {0, 65535, 0, 10000, -32768, 0},
        {0, 65535, 0, 10000, 0, 32768},
        {0, 65535, 0, 10000, 32767, 65535},
        {0, 65535, 0, 10000, -16384, 16384},
        // The layer's calibration at 1024 wide: 10 % dead zone, 90 % saturation.
        {-512, 512, 1000, 9000, 0, 0},
        {-512, 512, 1000, 9000, 3276, 0},  // 9.998 %: inside the dead zone
        {-512, 512, 1000, 9000, -3276, 0},
        {-512, 512, 1000, 9000, -16384, -256},  // 50 %: half way from 10 % to 90 %
        {-512, 512, 1000, 9000, 16384, 256},
        {-512, 512, 1000, 9000, 29000, 502},  // 88.5 %: (78.5 / 80) of 512
        {-512, 512, 1000, 9000, 29491, 512},  // 90.002 %: saturated
        {-512, 512, 1000, 9000, -29492, -512},
        {-512, 512, 1000, 9000, -32768, -512},
        // Linear over the whole travel.
        {-1000, 1000, 0, 10000, 3276, 100},
        {-1000, 1000, 0, 10000, -16384, -500},
        // A range whose centre is not 0.
        {-100, 300, 0, 10000, 0, 100},
        {-100, 300, 0, 10000, 16384, 200},
        {-100, 300, 0, 10000, -32768, -100},
        // Dead zone meeting saturation: centre up to 50 %, the end past it.
        {0, 100, 5000, 5000, 16383, 50},
        {0, 100, 5000, 5000, -16384, 50},
        {0, 100, 5000, 5000, 16385, 100},
        {0, 100, 5000, 5000, -16385, 0},
    };
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick();
    LPDIRECTINPUTDEVICE7A device = Open(stick, hwnd);
    ASSERT_NE(device, nullptr);
    ASSERT_HR(DI_OK, device->Acquire());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " dead zone " << c.deadZone
                                        << " saturation " << c.saturation << " raw " << c.raw);
        DIPROPRANGE range = RangeProperty(DIPH_BYOFFSET, DIJOFS_X, c.min, c.max);
        DIPROPDWORD deadZone = DwordProperty(DIPH_BYOFFSET, DIJOFS_X, c.deadZone);
        DIPROPDWORD saturation = DwordProperty(DIPH_BYOFFSET, DIJOFS_X, c.saturation);
        ASSERT_HR(DI_OK, device->SetProperty(DIPROP_RANGE, &range.diph));
        ASSERT_HR(DI_OK, device->SetProperty(DIPROP_DEADZONE, &deadZone.diph));
        ASSERT_HR(DI_OK, device->SetProperty(DIPROP_SATURATION, &saturation.diph));
        platform_testing::SetJoystickAxis(stick, 0, c.raw);
        DIJOYSTATE state = Read(device);
        EXPECT_EQ(state.lX, c.expected);
        EXPECT_EQ(state.lY, 32768) << "Y keeps its defaults";
    }
}

TEST_F(JoystickDevice, WholeDevicePropertiesReachEveryAxis)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick(4, 0);
    LPDIRECTINPUTDEVICE7A device = Open(stick, hwnd);
    ASSERT_NE(device, nullptr);
    DIPROPRANGE range = RangeProperty(DIPH_DEVICE, 0, -10, 10);
    DIPROPDWORD saturation = DwordProperty(DIPH_DEVICE, 0, 5000);
    ASSERT_HR(DI_OK, device->SetProperty(DIPROP_RANGE, &range.diph));
    ASSERT_HR(DI_OK, device->SetProperty(DIPROP_SATURATION, &saturation.diph));
    for (int axis = 0; axis < 4; ++axis)
        platform_testing::SetJoystickAxis(stick, axis, axis % 2 ? -16385 : 16384);
    ASSERT_HR(DI_OK, device->Acquire());
    DIJOYSTATE state = Read(device);
    EXPECT_EQ(state.lX, 10);
    EXPECT_EQ(state.lY, -10);
    EXPECT_EQ(state.lZ, 10);
    EXPECT_EQ(state.lRx, -10);
    EXPECT_EQ(state.lRy, 0) << "axes the joystick lacks read 0";
    EXPECT_EQ(state.rglSlider[1], 0);
}

TEST_F(JoystickDevice, RefusedPropertiesChangeNothing)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick(2, 4);
    LPDIRECTINPUTDEVICE7A device = Create(stick);
    ASSERT_NE(device, nullptr);
    ASSERT_HR(DI_OK, device->SetCooperativeLevel(hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND));
    DIPROPRANGE beforeFormat = RangeProperty(DIPH_BYOFFSET, DIJOFS_X, -5, 5);
    EXPECT_HR(DIERR_OBJECTNOTFOUND, device->SetProperty(DIPROP_RANGE, &beforeFormat.diph))
        << "offsets name objects of the data format, and there is none yet";
    ASSERT_HR(DI_OK, device->SetDataFormat(&c_dfDIJoystick));

    auto range = [](DWORD how, DWORD object, LONG min, LONG max) {
        return RangeProperty(how, object, min, max);
    };
    DIPROPRANGE badHeader = range(DIPH_BYOFFSET, DIJOFS_X, -5, 5);
    badHeader.diph.dwHeaderSize = 12;
    DIPROPRANGE badSize = range(DIPH_BYOFFSET, DIJOFS_X, -5, 5);
    badSize.diph.dwSize = sizeof(DIPROPDWORD);
    DIPROPRANGE absentAxis = range(DIPH_BYOFFSET, DIJOFS_Z, -5, 5);
    DIPROPRANGE button = range(DIPH_BYOFFSET, DIJOFS_BUTTON(0), -5, 5);
    DIPROPRANGE midAxis = range(DIPH_BYOFFSET, DIJOFS_X + 2, -5, 5);
    DIPROPRANGE byId = range(DIPH_BYID, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(5), -5, 5);
    DIPROPRANGE badHow = range(7, DIJOFS_X, -5, 5);
    DIPROPRANGE deviceWithObject = range(DIPH_DEVICE, DIJOFS_Y, -5, 5);
    DIPROPRANGE empty = range(DIPH_BYOFFSET, DIJOFS_X, 5, 5);
    DIPROPRANGE inverted = range(DIPH_BYOFFSET, DIJOFS_X, 5, -5);
    DIPROPDWORD deadZoneTooLarge = DwordProperty(DIPH_BYOFFSET, DIJOFS_X, 10001);
    DIPROPDWORD saturationTooLarge = DwordProperty(DIPH_BYOFFSET, DIJOFS_X, 10001);
    DIPROPDWORD deadZoneAsRange = DwordProperty(DIPH_BYOFFSET, DIJOFS_X, 1000);
    const GUID someGuid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    const struct {
        const char* name;
        uintptr_t
            property;  // MAKEDIPROP number (4 range, 5 dead zone, 6 saturation), 0 for someGuid
        const DIPROPHEADER* header;
        HRESULT result;
    } cases[] = {
        {"header size", 4, &badHeader.diph, DIERR_INVALIDPARAM},
        {"record size", 4, &badSize.diph, DIERR_INVALIDPARAM},
        {"a dead zone record as a range", 4, &deadZoneAsRange.diph, DIERR_INVALIDPARAM},
        {"an axis the joystick lacks", 4, &absentAxis.diph, DIERR_OBJECTNOTFOUND},
        {"a button", 4, &button.diph, DIERR_OBJECTNOTFOUND},
        {"inside an axis", 4, &midAxis.diph, DIERR_OBJECTNOTFOUND},
        {"by the identifier of an axis it lacks", 4, &byId.diph, DIERR_OBJECTNOTFOUND},
        {"unknown addressing", 4, &badHow.diph, DIERR_INVALIDPARAM},
        {"whole device with an object", 4, &deviceWithObject.diph, DIERR_INVALIDPARAM},
        {"empty range", 4, &empty.diph, DIERR_INVALIDPARAM},
        {"inverted range", 4, &inverted.diph, DIERR_INVALIDPARAM},
        {"dead zone past 10000", 5, &deadZoneTooLarge.diph, DIERR_INVALIDPARAM},
        {"saturation past 10000", 6, &saturationTooLarge.diph, DIERR_INVALIDPARAM},
        {"a property it does not keep", 3, &deadZoneAsRange.diph, DIERR_UNSUPPORTED},
        {"a GUID that names no property", 0, &deadZoneAsRange.diph, DIERR_UNSUPPORTED},
        {"no record", 4, nullptr, DIERR_INVALIDPARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_HR(c.result, c.property ? device->SetProperty(MAKEDIPROP(c.property), c.header)
                                       : device->SetProperty(someGuid, c.header));
    }
    ASSERT_HR(DI_OK, device->Acquire());
    platform_testing::SetJoystickAxis(stick, 0, 16384);
    EXPECT_EQ(Read(device).lX, 49152) << "X keeps the default range, dead zone and saturation";
}

TEST_F(JoystickDevice, ButtonsAndHats)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick(3, 32, 2);
    LPDIRECTINPUTDEVICE7A device = Open(stick, hwnd);
    ASSERT_NE(device, nullptr);
    ASSERT_HR(DI_OK, device->Acquire());
    for (int button : {0, 5, 31}) platform_testing::SetJoystickButton(stick, button, true);
    DIJOYSTATE state = Read(device);
    for (int button = 0; button < 32; ++button)
        EXPECT_EQ(state.rgbButtons[button], button == 0 || button == 5 || button == 31 ? 0x80 : 0)
            << "button " << button;
    EXPECT_EQ(state.lZ, 32768) << "a third axis at rest";
    EXPECT_EQ(state.lRx, 0);
    platform_testing::SetJoystickButton(stick, 5, false);
    EXPECT_EQ(Read(device).rgbButtons[5], 0);

    const struct {
        int mask;  // 1 up, 2 right, 4 down, 8 left
        DWORD pov;
    } hats[] = {{0, 0xFFFFFFFFu}, {1, 0},      {3, 4500},  {2, 9000}, {6, 13500},
                {4, 18000},       {12, 22500}, {8, 27000}, {9, 31500}};
    for (const auto& h : hats) {
        SCOPED_TRACE(h.mask);
        platform_testing::SetJoystickHat(stick, 0, h.mask);
        state = Read(device);
        EXPECT_EQ(state.rgdwPOV[0], h.pov);
        EXPECT_EQ(state.rgdwPOV[1], 0xFFFFFFFFu) << "the second hat stays centred";
        EXPECT_EQ(state.rgdwPOV[2], 0xFFFFFFFFu) << "hats the joystick lacks read centred";
    }
}

TEST_F(JoystickDevice, ReadsOnlyWhileAcquired)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick();
    LPDIRECTINPUTDEVICE7A device = Create(stick);
    ASSERT_NE(device, nullptr);
    DIJOYSTATE state;
    EXPECT_HR(DIERR_INVALIDPARAM, device->Acquire()) << "no data format yet";
    ASSERT_HR(DI_OK, device->SetCooperativeLevel(hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND));
    DIDATAFORMAT other = c_dfDIJoystick;
    other.dwObjSize = 12;
    EXPECT_HR(DIERR_INVALIDPARAM, device->SetDataFormat(&other)) << "an entry of another size";
    DIOBJECTDATAFORMAT zAxis = {&GUID_ZAxis, 0, DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    DIDATAFORMAT needsZ = {
        sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, 4, 1, &zAxis};
    EXPECT_HR(DIERR_INVALIDPARAM, device->SetDataFormat(&needsZ))
        << "a format that must have a Z axis, on a joystick without one";
    EXPECT_HR(E_POINTER, device->SetDataFormat(nullptr));
    DIDATAFORMAT copy = c_dfDIJoystick;
    ASSERT_HR(DI_OK, device->SetDataFormat(&copy)) << "a copy of the format is the format";

    EXPECT_HR(DIERR_NOTACQUIRED, device->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DIERR_NOTACQUIRED, device->Poll());
    EXPECT_HR(DI_OK, device->Acquire());
    EXPECT_HR(DI_NOEFFECT, device->Acquire());
    EXPECT_HR(DI_OK, device->Poll());
    EXPECT_HR(DI_OK, device->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DIERR_INVALIDPARAM, device->GetDeviceState(sizeof state - 1, &state));
    EXPECT_HR(DIERR_ACQUIRED, device->SetDataFormat(&c_dfDIJoystick));
    EXPECT_HR(DIERR_ACQUIRED,
              device->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    EXPECT_HR(DI_OK, device->Unacquire());
    EXPECT_HR(DI_NOEFFECT, device->Unacquire());
    EXPECT_HR(DIERR_NOTACQUIRED, device->GetDeviceState(sizeof state, &state));
}

TEST_F(JoystickDevice, CooperativeLevels)
{
    HWND hwnd = MakeShownWindow();
    LPDIRECTINPUTDEVICE7A device = Create(platform_testing::AttachJoystick());
    ASSERT_NE(device, nullptr);
    const struct {
        DWORD flags;
        bool window;
        HRESULT result;
    } cases[] = {
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND, true, DI_OK},
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, true, DI_OK},
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, false, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_BACKGROUND, true, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_BACKGROUND, false, E_HANDLE},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, false, E_HANDLE},
        {0, true, DIERR_INVALIDPARAM},
        {DISCL_EXCLUSIVE, true, DIERR_INVALIDPARAM},
        {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, true, DIERR_INVALIDPARAM},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, true, DIERR_INVALIDPARAM},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, true, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND | 0x20, true, DIERR_INVALIDPARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flags " << c.flags << (c.window ? " with" : " without") << " a window");
        EXPECT_HR(c.result, device->SetCooperativeLevel(c.window ? hwnd : nullptr, c.flags));
    }
    DestroyWindow(hwnd);
    EXPECT_HR(E_HANDLE, device->SetCooperativeLevel(hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND))
        << "a window that is gone";
}

TEST_F(JoystickDevice, ForegroundDeviceIsLostWithTheForeground)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick();
    LPDIRECTINPUTDEVICE7A device = Open(stick, hwnd);
    LPDIRECTINPUTDEVICE7A background = Open(stick, hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    ASSERT_NE(background, nullptr);
    ASSERT_HR(DI_OK, device->Acquire());
    ASSERT_HR(DI_OK, background->Acquire());

    platform_testing::PushMinimized(true);
    Drain();
    DIJOYSTATE state;
    EXPECT_HR(DIERR_INPUTLOST, device->Poll()) << "Poll tells of the loss and leaves it to be read";
    EXPECT_HR(DIERR_INPUTLOST, device->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DIERR_NOTACQUIRED, device->GetDeviceState(sizeof state, &state))
        << "the loss is reported once";
    EXPECT_HR(DIERR_OTHERAPPHASPRIO, device->Acquire())
        << "not while the window is not in the foreground";
    EXPECT_HR(DI_OK, background->GetDeviceState(sizeof state, &state))
        << "a background device reads on";

    platform_testing::PushMinimized(false);
    Drain();
    EXPECT_HR(DIERR_NOTACQUIRED, device->GetDeviceState(sizeof state, &state))
        << "coming back acquires nothing";
    EXPECT_HR(DI_OK, device->Acquire());
    EXPECT_HR(DI_OK, device->GetDeviceState(sizeof state, &state));
}

TEST_F(JoystickDevice, LossAndReturnBetweenTwoReadsIsStillALoss)
{
    HWND hwnd = MakeShownWindow();
    LPDIRECTINPUTDEVICE7A device = Open(platform_testing::AttachJoystick(), hwnd);
    ASSERT_NE(device, nullptr);
    ASSERT_HR(DI_OK, device->Acquire());
    platform_testing::PushMinimized(true);
    platform_testing::PushMinimized(false);
    Drain();
    DIJOYSTATE state;
    EXPECT_HR(DIERR_INPUTLOST, device->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DI_OK, device->Acquire());
    EXPECT_HR(DI_OK, device->GetDeviceState(sizeof state, &state));
}

TEST_F(JoystickDevice, AcquireNeedsTheForegroundAndNoOtherExclusiveHolder)
{
    HWND hwnd = MakeShownWindow();
    HWND other = MakeWindow();
    int stick = platform_testing::AttachJoystick();
    LPDIRECTINPUTDEVICE7A first = Open(stick, hwnd);
    LPDIRECTINPUTDEVICE7A hidden = Open(stick, other);
    LPDIRECTINPUTDEVICE7A second = Open(stick, hwnd);
    LPDIRECTINPUTDEVICE7A shared = Open(stick, hwnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    ASSERT_NE(shared, nullptr);
    EXPECT_HR(DIERR_OTHERAPPHASPRIO, hidden->Acquire()) << "its window is not the foreground one";
    EXPECT_HR(DI_OK, first->Acquire());
    EXPECT_HR(DIERR_OTHERAPPHASPRIO, second->Acquire())
        << "another device holds the joystick exclusively";
    EXPECT_HR(DI_OK, shared->Acquire()) << "shared access goes along with exclusive access";
    EXPECT_HR(DI_OK, first->Unacquire());
    EXPECT_HR(DI_OK, second->Acquire());
}

TEST_F(JoystickDevice, DetachedJoystickLosesItsInput)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick();
    LPDIRECTINPUTDEVICE7A device = Open(stick, hwnd);
    ASSERT_NE(device, nullptr);
    ASSERT_HR(DI_OK, device->Acquire());
    platform_testing::DetachJoystick(stick);
    DIJOYSTATE state;
    EXPECT_HR(DIERR_INPUTLOST, device->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DIERR_INPUTLOST, device->Acquire());
    EXPECT_HR(DIERR_NOTACQUIRED, device->GetDeviceState(sizeof state, &state));
}

TEST_F(JoystickDevice, InjectedLossTakesEveryAcquiredDevice)
{
    HWND hwnd = MakeShownWindow();
    int stick = platform_testing::AttachJoystick();
    LPDIRECTINPUTDEVICE7A acquired = Open(stick, hwnd);
    LPDIRECTINPUTDEVICE7A idle = Open(stick, hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    ASSERT_NE(idle, nullptr);
    ASSERT_HR(DI_OK, acquired->Acquire());
    platform_testing::LoseJoystickInput();
    DIJOYSTATE state;
    EXPECT_HR(DIERR_INPUTLOST, acquired->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DIERR_NOTACQUIRED, idle->GetDeviceState(sizeof state, &state))
        << "a device not acquired loses nothing";
    EXPECT_HR(DI_OK, acquired->Acquire());
    EXPECT_HR(DI_OK, acquired->GetDeviceState(sizeof state, &state));
}

}  // namespace
