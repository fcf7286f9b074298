// Helpers of the DirectInput tests: a fixture with a shown window, a
// DirectInput object and devices on virtual joysticks, from a reset platform.
#ifndef TESTS_PLATFORM_DINPUT_FIXTURE_H
#define TESTS_PLATFORM_DINPUT_FIXTURE_H

#include <windows.h>
#include <dinput.h>

#include "support/caller.h"
#include "support/hresult.h"
#include "support/last_release.h"
#include "user32/tests/window_fixture.h"

#include <gtest/gtest.h>

#include <vector>

// Sets up what each DirectInput test starts from and tears it down again in reverse. SetUp makes
// the DirectInput object on top of the window fixture; Create makes a device and records it in
// devices, and Open adds the format and level that Acquire needs. TearDown then expects its
// release of each recorded device and of the object to be the last one, so a test that leaks a
// reference fails there. A test that releases a device itself has to take it out of devices first.
// The two free functions build property structures for SetProperty and GetProperty.
class DirectInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_EQ(DirectInputCreateEx(instance, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                      reinterpret_cast<LPVOID*>(&directInput), nullptr),
                  DI_OK);
    }
    void TearDown() override
    {
        // Devices go before the object: a device holds a reference to its DirectInput object, so
        // releasing the object first would not be its last release.
        for (LPDIRECTINPUTDEVICE7A device : devices) ExpectLastRelease(device, "a device");
        ExpectLastRelease(directInput, "the DirectInput object");
        WindowTest::TearDown();
    }

    // A device on a joystick, released with the fixture.
    LPDIRECTINPUTDEVICE7A Create(int joystick, Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        LPDIRECTINPUTDEVICE7A device = nullptr;
        EXPECT_HR(DI_OK,
                  directInput->CreateDeviceEx(platform_testing::JoystickInstanceGuid(joystick),
                                              IID_IDirectInputDevice7A,
                                              reinterpret_cast<LPVOID*>(&device), nullptr));
        // Recorded as soon as it exists, so that a later failed check in the test still leaves it
        // to TearDown.
        if (device) devices.push_back(device);
        return device;
    }

    // A device with the cooperative level and the joystick format set, not yet acquired.
    LPDIRECTINPUTDEVICE7A Open(int joystick, HWND hwnd,
                               DWORD level = DISCL_EXCLUSIVE | DISCL_FOREGROUND,
                               Caller caller = Caller::Here())
    {
        // The caller is handed on, since the default argument of Create would otherwise be
        // evaluated here instead of in the test.
        LPDIRECTINPUTDEVICE7A device = Create(joystick, caller);
        if (!device) return nullptr;
        CallerTrace trace(caller);
        EXPECT_HR(DI_OK, device->SetCooperativeLevel(hwnd, level));
        EXPECT_HR(DI_OK, device->SetDataFormat(&c_dfDIJoystick));
        return device;
    }

    static DIJOYSTATE Read(LPDIRECTINPUTDEVICE7A device, Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        DIJOYSTATE state{};
        // The size has to be that of the format in force, which Open set to c_dfDIJoystick. The
        // check does not stop the test, as a function that returns a value cannot use a fatal one.
        EXPECT_HR(DI_OK, device->GetDeviceState(sizeof state, &state));
        return state;
    }

    // The instance GUIDs EnumDevices lists for joysticks, in its order.
    std::vector<GUID> Listed(DWORD devType = DIDEVTYPE_JOYSTICK, DWORD flags = DIEDFL_ATTACHEDONLY,
                             Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        std::vector<GUID> guids;
        EXPECT_HR(DI_OK, directInput->EnumDevices(devType, &Collect, &guids, flags));
        return guids;
    }

    // The context has to point to a vector of GUIDs. The GUID is copied out because the instance
    // is lent for the callback's duration.
    static BOOL CALLBACK Collect(LPCDIDEVICEINSTANCEA instance, LPVOID context)
    {
        static_cast<std::vector<GUID>*>(context)->push_back(instance->guidInstance);
        return DIENUM_CONTINUE;
    }

    LPDIRECTINPUT7A directInput = nullptr;
    std::vector<LPDIRECTINPUTDEVICE7A> devices;
};

inline DIPROPRANGE RangeProperty(DWORD how, DWORD object, LONG min, LONG max)
{
    DIPROPRANGE range{};
    // The header's order is size, header size, object, how, so the first two parameters go in
    // swapped.
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object, how};
    range.lMin = min;
    range.lMax = max;
    return range;
}

// With DIPH_DEVICE the object has to be 0, as the property then belongs to the whole device. Calls
// take the address of diph, and dwSize tells them that a DWORD follows the header.
inline DIPROPDWORD DwordProperty(DWORD how, DWORD object, DWORD value)
{
    DIPROPDWORD property{};
    property.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), object, how};
    property.dwData = value;
    return property;
}

#endif
