// Helpers of the DirectInput tests: results by name, and a fixture with a shown window, a
// DirectInput object and devices on virtual joysticks, from a reset platform.
#ifndef TESTS_PLATFORM_DINPUT_FIXTURE_H
#define TESTS_PLATFORM_DINPUT_FIXTURE_H

#include <windows.h>
#include <dinput.h>

#include "user32/tests/window_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// A DirectInput result by name, so that a failure reads "expected DIERR_INPUTLOST, got DI_OK".
inline std::string DiHr(HRESULT hr)
{
    // The first matching row wins. Several DirectInput codes share one value (DI_NOEFFECT is
    // S_FALSE, as DI_BUFFEROVERFLOW is), so the name printed may be a synonym of the one a caller
    // had in mind.
    static const struct {
        HRESULT value;
        const char* name;
    } names[] = {
        {DI_OK, "DI_OK"},
        {DI_NOEFFECT, "DI_NOEFFECT"},
        {DIERR_OBJECTNOTFOUND, "DIERR_OBJECTNOTFOUND"},
        {DIERR_OTHERAPPHASPRIO, "DIERR_OTHERAPPHASPRIO"},
        {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
        {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
        {DIERR_ACQUIRED, "DIERR_ACQUIRED"},
        {DIERR_OLDDIRECTINPUTVERSION, "DIERR_OLDDIRECTINPUTVERSION"},
        {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
        {DIERR_NOAGGREGATION, "DIERR_NOAGGREGATION"},
        {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
        {DIERR_NOINTERFACE, "DIERR_NOINTERFACE"},
        {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
        {DIERR_GENERIC, "DIERR_GENERIC"},
    };
    for (const auto& n : names)
        if (n.value == hr) return n.name;
    // A code not in the table prints as hex: "0x", at most eight digits and the terminator take 11
    // of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(hr));
    return text;
}

// Both sides are compared as text, so two unlisted codes still differ by their hex digits. The
// ASSERT form returns from the calling function, which must therefore return void.
#define EXPECT_DI(expected, got) EXPECT_EQ(DiHr(expected), DiHr(got))
#define ASSERT_DI(expected, got) ASSERT_EQ(DiHr(expected), DiHr(got))

class DirectInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A fatal failure here skips the test's body but not TearDown, which is why TearDown
        // checks directInput for null.
        ASSERT_EQ(DirectInputCreateEx(instance, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                      reinterpret_cast<LPVOID*>(&directInput), nullptr),
                  DI_OK);
    }
    void TearDown() override
    {
        // Each entry stands for one reference. A test that releases a device itself must first
        // take it out of this list, and one that releases directInput must set it to null.
        for (LPDIRECTINPUTDEVICE7A device : devices) device->Release();
        if (directInput) directInput->Release();
        WindowTest::TearDown();
    }

    // A device on a joystick, released with the fixture.
    LPDIRECTINPUTDEVICE7A Create(int joystick)
    {
        LPDIRECTINPUTDEVICE7A device = nullptr;
        EXPECT_DI(DI_OK, directInput->CreateDeviceEx(platform_testing::JoystickInstanceGuid(joystick),
                                                     IID_IDirectInputDevice7A,
                                                     reinterpret_cast<LPVOID*>(&device), nullptr));
        // A failed creation is reported above and adds nothing to the list; the caller gets the
        // null pointer.
        if (device) devices.push_back(device);
        return device;
    }

    // A device with the cooperative level and the joystick format set, not yet acquired.
    LPDIRECTINPUTDEVICE7A Open(int joystick, HWND hwnd, DWORD level = DISCL_EXCLUSIVE | DISCL_FOREGROUND)
    {
        LPDIRECTINPUTDEVICE7A device = Create(joystick);
        if (!device) return nullptr;
        EXPECT_DI(DI_OK, device->SetCooperativeLevel(hwnd, level));
        // DirectInput wants the data format before Acquire, so a device from here can be acquired
        // at once, while one from Create cannot.
        EXPECT_DI(DI_OK, device->SetDataFormat(&c_dfDIJoystick));
        return device;
    }

    static DIJOYSTATE Read(LPDIRECTINPUTDEVICE7A device)
    {
        // DIJOYSTATE is the record c_dfDIJoystick describes; a device given another format needs
        // another record and size.
        DIJOYSTATE state{};
        EXPECT_DI(DI_OK, device->GetDeviceState(sizeof state, &state));
        return state;
    }

    // The instance GUIDs EnumDevices lists for joysticks, in its order.
    std::vector<GUID> Listed(DWORD devType = DIDEVTYPE_JOYSTICK, DWORD flags = DIEDFL_ATTACHEDONLY)
    {
        std::vector<GUID> guids;
        // The callback runs inside EnumDevices, so a pointer to the local vector is good for the
        // whole enumeration.
        EXPECT_DI(DI_OK, directInput->EnumDevices(devType, &Collect, &guids, flags));
        return guids;
    }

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
    // The header's fields run size, header size, object, how, so the last two are in the opposite
    // order to the parameters. With DIPH_DEVICE as how, object must be 0.
    DIPROPRANGE range{};
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object, how};
    range.lMin = min;
    range.lMax = max;
    return range;
}

inline DIPROPDWORD DwordProperty(DWORD how, DWORD object, DWORD value)
{
    DIPROPDWORD property{};
    property.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), object, how};
    property.dwData = value;
    return property;
}

#endif
