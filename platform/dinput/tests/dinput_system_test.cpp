// The system keyboard and mouse through DirectInput on Linux, fed by input pushed as SDL events:
// key codes, immediate and buffered data, relative and absolute mouse axes, the loss of input
// with the foreground.
#include "dinput/tests/dinput_fixture.h"

#include <cstring>

namespace {

// Pushes key and mouse input into the platform and checks what the system devices hand back, both
// as a current state and as buffered entries. Most tests go through OpenSystem, which returns a
// device already acquired, so a setting that an acquired device refuses needs an Unacquire first.
// Data drains or peeks at the buffer, while GetDeviceState reads the state beside it; neither
// takes anything from the other. The last two tests build their device by hand, since they need
// another cooperative level or a device that is not yet set up.
class SystemDevice : public DirectInputTest {
protected:
    // A shared background device on a system device, acquired.
    LPDIRECTINPUTDEVICE7A OpenSystem(REFGUID guid, LPCDIDATAFORMAT format, DWORD bufferSize = 0,
                                     Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        LPDIRECTINPUTDEVICE7A device = nullptr;
        EXPECT_HR(DI_OK, directInput->CreateDeviceEx(guid, IID_IDirectInputDevice7A,
                                                     reinterpret_cast<LPVOID*>(&device), nullptr));
        if (!device) return nullptr;
        // Recorded before the remaining steps, so that the fixture releases the device even if one
        // of them fails.
        devices.push_back(device);
        // The format comes first, as Acquire refuses a device without one.
        EXPECT_HR(DI_OK, device->SetDataFormat(format));
        // A shared background device can do without a window, so tests that need no window for
        // other reasons do not make one.
        EXPECT_HR(DI_OK,
                  device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
        // A size of 0 leaves the device unbuffered, and GetDeviceData would then answer
        // DIERR_NOTBUFFERED. It has to be set before Acquire.
        if (bufferSize) {
            DIPROPDWORD size = DwordProperty(DIPH_DEVICE, 0, bufferSize);
            EXPECT_HR(DI_OK, device->SetProperty(DIPROP_BUFFERSIZE, &size.diph));
        }
        EXPECT_HR(DI_OK, device->Acquire());
        return device;
    }

    // Returns the entries that one GetDeviceData call delivered. The expected result is a
    // parameter because an overflow is told by a different code that still comes with entries;
    // DIGDD_PEEK in the flags leaves the entries in the buffer.
    static std::vector<DIDEVICEOBJECTDATA> Data(LPDIRECTINPUTDEVICE7A device, DWORD count = 64,
                                                DWORD flags = 0, HRESULT expected = DI_OK,
                                                Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        std::vector<DIDEVICEOBJECTDATA> data(count);
        // In and out: the room in the array going in, the number of entries coming back.
        DWORD got = count;
        EXPECT_HR(expected,
                  device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data.data(), &got, flags));
        // A number above the room cannot have been filled in, and resizing to it would add zeroed
        // entries that look real, so the result is emptied instead.
        data.resize(got <= count ? got : 0);
        return data;
    }
};

TEST_F(SystemDevice, KeysReadAtTheirCodes)
{
    LPDIRECTINPUTDEVICE7A keyboard = OpenSystem(GUID_SysKeyboard, &c_dfDIKeyboard);
    ASSERT_NE(keyboard, nullptr);
    // The pairs reach beyond plain letters to codes that are easily mixed up: DIK_NUMLOCK is 0x45
    // and DIK_PAUSE 0xC5, which differ in the top bit alone.
    const struct {
        int vkey;
        unsigned dik;
    } keys[] = {
        {VK_SPACE, DIK_SPACE},     {'Q', DIK_Q},
        {VK_ESCAPE, DIK_ESCAPE},   {VK_RIGHT, DIK_RIGHT},
        {VK_NUMPAD0, DIK_NUMPAD0}, {VK_PAUSE, DIK_PAUSE},
        {VK_NUMLOCK, DIK_NUMLOCK}, {VK_DIVIDE, DIK_DIVIDE},
        {VK_F12, DIK_F12},         {VK_LWIN, DIK_LWIN},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << "virtual key " << k.vkey);
        BYTE state[256];
        platform_testing::PushKey(k.vkey, true);
        ASSERT_HR(DI_OK, keyboard->GetDeviceState(sizeof state, state));
        // The whole table is checked, so a key that shows up at a second code fails too. This
        // relies on the key before having been released.
        for (unsigned dik = 0; dik < 256; ++dik)
            EXPECT_EQ(state[dik], dik == k.dik ? 0x80 : 0) << "DIK code " << dik;
        platform_testing::PushKey(k.vkey, false);
        ASSERT_HR(DI_OK, keyboard->GetDeviceState(sizeof state, state));
        EXPECT_EQ(state[k.dik], 0) << "released";
    }
}

// Four pushes give three entries, as the repeated press of A changes nothing: A down, A up, Up
// down.
TEST_F(SystemDevice, BufferedKeysComeInOrderOncePerChange)
{
    LPDIRECTINPUTDEVICE7A keyboard = OpenSystem(GUID_SysKeyboard, &c_dfDIKeyboard, 8);
    ASSERT_NE(keyboard, nullptr);
    platform_testing::PushKey('A', true);
    platform_testing::PushKey('A', true);  // a repeat is no change
    platform_testing::PushKey('A', false);
    platform_testing::PushKey(VK_UP, true);

    // The peek comes first and the reads after it must find the same entries again.
    std::vector<DIDEVICEOBJECTDATA> peeked = Data(keyboard, 8, DIGDD_PEEK);
    ASSERT_EQ(peeked.size(), 3u);
    const DWORD offsets[] = {DIK_A, DIK_A, DIK_UP};
    const DWORD values[] = {0x80, 0, 0x80};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(peeked[i].dwOfs, offsets[i]) << "entry " << i;
        EXPECT_EQ(peeked[i].dwData, values[i]) << "entry " << i;
        if (i) {
            // Sequence numbers may wrap around, so the macro compares by their difference and not
            // by plain size.
            EXPECT_TRUE(DISEQUENCE_COMPARE(peeked[i - 1].dwSequence, <, peeked[i].dwSequence));
        }
    }
    // Room for two takes the two oldest of the three; the next read gets the one that is left.
    std::vector<DIDEVICEOBJECTDATA> first = Data(keyboard, 2);
    ASSERT_EQ(first.size(), 2u) << "a peek leaves them; a read takes as many as asked";
    EXPECT_EQ(first[0].dwSequence, peeked[0].dwSequence);
    std::vector<DIDEVICEOBJECTDATA> rest = Data(keyboard);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].dwOfs, static_cast<DWORD>(DIK_UP));
    EXPECT_TRUE(Data(keyboard).empty());

    platform_testing::PushKey(VK_UP, false);
    // A null array with INFINITE empties the buffer without copying, and the count comes back as
    // the number of entries dropped.
    DWORD count = INFINITE;
    EXPECT_HR(DI_OK, keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0));
    EXPECT_EQ(count, 1u) << "flushed";
    EXPECT_TRUE(Data(keyboard).empty());
}

// The buffer holds two entries, so B down and B up fill it and C down finds no room.
TEST_F(SystemDevice, AFullBufferKeepsTheOldestAndSaysItOverflowed)
{
    LPDIRECTINPUTDEVICE7A keyboard = OpenSystem(GUID_SysKeyboard, &c_dfDIKeyboard, 2);
    ASSERT_NE(keyboard, nullptr);
    platform_testing::PushKey('B', true);
    platform_testing::PushKey('B', false);
    platform_testing::PushKey('C', true);
    // DI_BUFFEROVERFLOW is a success code: the two kept entries are delivered along with it.
    std::vector<DIDEVICEOBJECTDATA> got = Data(keyboard, 8, 0, DI_BUFFEROVERFLOW);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].dwOfs, static_cast<DWORD>(DIK_B));
    EXPECT_EQ(got[1].dwData, 0u);
    EXPECT_TRUE(Data(keyboard, 8, 0, DI_OK).empty()) << "the overflow is told once";
    // The immediate state is kept apart from the buffer, so C is down here although its entry was
    // lost.
    BYTE state[256];
    ASSERT_HR(DI_OK, keyboard->GetDeviceState(sizeof state, state));
    EXPECT_EQ(state[DIK_C], 0x80) << "the state still has what the buffer lost";
    platform_testing::PushKey('C', false);
}

TEST_F(SystemDevice, NothingIsBufferedWhileNotAcquired)
{
    LPDIRECTINPUTDEVICE7A keyboard = OpenSystem(GUID_SysKeyboard, &c_dfDIKeyboard, 8);
    ASSERT_NE(keyboard, nullptr);
    // The device has a buffer and was acquired before, so an empty result at the end is due to the
    // gap alone and not to missing setup.
    ASSERT_HR(DI_OK, keyboard->Unacquire());
    platform_testing::PushKey('D', true);
    platform_testing::PushKey('D', false);
    ASSERT_HR(DI_OK, keyboard->Acquire());
    EXPECT_TRUE(Data(keyboard).empty());
}

// The pushed motions are positions in the window, while relative axes give differences. From 0, 0
// to 10, 20 and on to 13, 16 adds up to 10 + 3 = 13 and 20 - 4 = 16.
TEST_F(SystemDevice, MouseAxesReportMotionSinceTheLastRead)
{
    MakeShownWindow();
    LPDIRECTINPUTDEVICE7A mouse = OpenSystem(GUID_SysMouse, &c_dfDIMouse2);
    ASSERT_NE(mouse, nullptr);
    platform_testing::PushMouseMotion(10, 20);
    platform_testing::PushMouseMotion(13, 16);
    // The wheel amount is signed but travels in a DWORD, and lZ has to give it back as a negative
    // number.
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA), 0);
    // The pushed numbers count left, middle, right as 1, 2, 3, while the state has left, right,
    // middle at 0, 1, 2. So 3 arrives at index 1, and 2 at index 2.
    platform_testing::PushMouseButton(3, true);  // right
    DIMOUSESTATE2 state;
    ASSERT_HR(DI_OK, mouse->GetDeviceState(sizeof state, &state));
    EXPECT_EQ(state.lX, 13);
    EXPECT_EQ(state.lY, 16);
    EXPECT_EQ(state.lZ, -WHEEL_DELTA);
    const BYTE rightOnly[8] = {0, 0x80, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(state.rgbButtons, rightOnly, 8), 0) << "button 1 is the right one";
    // Reading uses up relative motion but not buttons, which are a state and stay until released.
    ASSERT_HR(DI_OK, mouse->GetDeviceState(sizeof state, &state));
    EXPECT_EQ(state.lX, 0) << "no motion since";
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80) << "the button is still down";
    platform_testing::PushMouseButton(3, false);
    platform_testing::PushMouseButton(2, true);  // middle
    ASSERT_HR(DI_OK, mouse->GetDeviceState(sizeof state, &state));
    EXPECT_EQ(state.rgbButtons[1], 0);
    EXPECT_EQ(state.rgbButtons[2], 0x80);
    platform_testing::PushMouseButton(2, false);
    // DIMOUSESTATE has room for four buttons and DIMOUSESTATE2 for eight. A smaller structure is
    // refused rather than filled in part.
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->GetDeviceState(sizeof(DIMOUSESTATE), &state))
        << "the size of the format in force only";
}

TEST_F(SystemDevice, AbsoluteMouseAxesAddUpTheMotion)
{
    MakeShownWindow();
    LPDIRECTINPUTDEVICE7A mouse = OpenSystem(GUID_SysMouse, &c_dfDIMouse, 4);
    ASSERT_NE(mouse, nullptr);
    // OpenSystem hands the device back acquired, and the axis mode has to be changed while it is
    // not.
    ASSERT_HR(DI_OK, mouse->Unacquire());
    DIPROPDWORD mode = DwordProperty(DIPH_DEVICE, 0, DIPROPAXISMODE_ABS);
    ASSERT_HR(DI_OK, mouse->SetProperty(DIPROP_AXISMODE, &mode.diph));
    ASSERT_HR(DI_OK, mouse->Acquire());
    // In absolute mode the axis is a running total: 5, then 5 + 7 = 12.
    platform_testing::PushMouseMotion(5, 0);
    platform_testing::PushMouseMotion(12, 0);
    DIMOUSESTATE state;
    ASSERT_HR(DI_OK, mouse->GetDeviceState(sizeof state, &state));
    EXPECT_EQ(state.lX, 12);
    ASSERT_HR(DI_OK, mouse->GetDeviceState(sizeof state, &state));
    EXPECT_EQ(state.lX, 12) << "a position, not the motion since the last read";
    // The two state reads above left the buffer alone. Y did not move, so each motion gives a
    // single entry, holding the total (5, 12) and not the step (5, 7).
    std::vector<DIDEVICEOBJECTDATA> data = Data(mouse);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].dwOfs, static_cast<DWORD>(DIMOFS_X));
    EXPECT_EQ(data[0].dwData, 5u);
    EXPECT_EQ(data[1].dwData, 12u) << "buffered axes give the position too";
}

// Three pushes give four entries. The first motion changes X alone, while the last goes from 4, 0
// to 1, 3 and gives one entry per axis, X with 1 - 4 = -3 and Y with 3.
TEST_F(SystemDevice, BufferedMouseGivesMotionAndButtonsAtTheFormatsOffsets)
{
    MakeShownWindow();
    LPDIRECTINPUTDEVICE7A mouse = OpenSystem(GUID_SysMouse, &c_dfDIMouse, 8);
    ASSERT_NE(mouse, nullptr);
    platform_testing::PushMouseMotion(4, 0);
    platform_testing::PushMouseButton(1, true);
    platform_testing::PushMouseMotion(1, 3);
    std::vector<DIDEVICEOBJECTDATA> data = Data(mouse);
    ASSERT_EQ(data.size(), 4u);
    const struct {
        DWORD offset;
        LONG value;
    } expected[] = {{DIMOFS_X, 4}, {DIMOFS_BUTTON0, 0x80}, {DIMOFS_X, -3}, {DIMOFS_Y, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data[i].dwOfs, expected[i].offset) << "entry " << i;
        // dwData is unsigned, so -3 is stored as 4294967293 and has to be cast back before
        // comparing.
        EXPECT_EQ(static_cast<LONG>(data[i].dwData), expected[i].value) << "entry " << i;
    }
    platform_testing::PushMouseButton(1, false);
}

TEST_F(SystemDevice, ForegroundDevicesAreLostWithTheForegroundAndAcquiredAgain)
{
    // An exclusive foreground device needs a window of its own, so OpenSystem with its null window
    // does not serve here.
    HWND hwnd = MakeShownWindow();
    LPDIRECTINPUTDEVICE7A keyboard = nullptr;
    ASSERT_HR(DI_OK, directInput->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A,
                                                 reinterpret_cast<LPVOID*>(&keyboard), nullptr));
    devices.push_back(keyboard);
    ASSERT_HR(DI_OK, keyboard->SetDataFormat(&c_dfDIKeyboard));
    ASSERT_HR(DI_OK, keyboard->SetCooperativeLevel(hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND));
    ASSERT_HR(DI_OK, keyboard->Acquire());
    BYTE state[256];
    // Takes the input from this keyboard device as well, whatever the name says of joysticks.
    platform_testing::LoseJoystickInput();
    EXPECT_HR(DIERR_INPUTLOST, keyboard->GetDeviceState(sizeof state, state));
    // The loss is told by one read; the next finds a device that is merely not acquired. Nothing
    // but a new Acquire brings the input back.
    EXPECT_HR(DIERR_NOTACQUIRED, keyboard->GetDeviceState(sizeof state, state));
    EXPECT_HR(DI_OK, keyboard->Acquire());
    EXPECT_HR(DI_OK, keyboard->GetDeviceState(sizeof state, state));
}

// The call order a game can get wrong, on a device that has no joystick behind it to need.
TEST_F(SystemDevice, CallsOutOfOrderAreRefusedAndChangeNothing)
{
    LPDIRECTINPUTDEVICE7A mouse = nullptr;
    ASSERT_HR(DI_OK, directInput->CreateDeviceEx(GUID_SysMouse, IID_IDirectInputDevice7A,
                                                 reinterpret_cast<LPVOID*>(&mouse), nullptr));
    // Recorded at once, so that the fixture releases it if an assertion below ends the test.
    devices.push_back(mouse);
    DIMOUSESTATE state;
    DIDEVICEOBJECTDATA entry;
    DWORD count = 1;
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->Acquire()) << "before SetDataFormat";
    EXPECT_HR(DIERR_NOTACQUIRED, mouse->GetDeviceState(sizeof state, &state));
    // The device is neither buffered nor acquired, and the missing buffer is what gets reported.
    // Once a size is set, the same call answers DIERR_NOTACQUIRED.
    EXPECT_HR(DIERR_NOTBUFFERED, mouse->GetDeviceData(sizeof entry, &entry, &count, 0));
    // The missing count is found before the missing buffer, or this would be DIERR_NOTBUFFERED as
    // well.
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->GetDeviceData(sizeof entry, &entry, nullptr, 0))
        << "no count to read into";
    ASSERT_HR(DI_OK, mouse->SetDataFormat(&c_dfDIMouse));
    DIPROPDWORD size = DwordProperty(DIPH_DEVICE, 0, 4);
    ASSERT_HR(DI_OK, mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph));
    EXPECT_HR(DIERR_NOTACQUIRED, mouse->GetDeviceData(sizeof entry, &entry, &count, 0));
    ASSERT_HR(DI_OK, mouse->Acquire()) << "the default level: shared, in the background";
    DIPROPDWORD bigger = DwordProperty(DIPH_DEVICE, 0, 16);
    EXPECT_HR(DIERR_ACQUIRED, mouse->SetProperty(DIPROP_BUFFERSIZE, &bigger.diph));
    // Starts at 0, so that the 4 checked below must come from GetProperty.
    DIPROPDWORD read = DwordProperty(DIPH_DEVICE, 0, 0);
    ASSERT_HR(DI_OK, mouse->GetProperty(DIPROP_BUFFERSIZE, &read.diph));
    EXPECT_EQ(read.dwData, 4u) << "the refused size left the old one";
    // The larger structure that goes with the refused format is then turned down too, which shows
    // c_dfDIMouse still in force.
    EXPECT_HR(DIERR_ACQUIRED, mouse->SetDataFormat(&c_dfDIMouse2));
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->GetDeviceState(sizeof(DIMOUSESTATE2), &state))
        << "the refused format left the old one";
}

}  // namespace
