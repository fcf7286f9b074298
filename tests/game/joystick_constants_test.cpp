// DirectInput's numbers as the joystick layer relies on them: result codes, flags, record
// layouts, property names and interface identifiers. On Windows these are the system's own.
#include "input/joystick.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

TEST(DirectInputNumbers, ResultsAndFlags)
{
    const struct {
        const char* name;
        uint32_t value, expected;
    } cases[] = {
#define NUMBER_(name, expected) {#name, static_cast<uint32_t>(name), expected}
        NUMBER_(DI_OK, 0),
        NUMBER_(DI_NOEFFECT, 1),
        NUMBER_(DIERR_INPUTLOST, 0x8007001Eu),
        NUMBER_(DIERR_NOTACQUIRED, 0x8007000Cu),
        NUMBER_(DIERR_OTHERAPPHASPRIO, 0x80070005u),
        NUMBER_(DIERR_ACQUIRED, 0x800700AAu),
        NUMBER_(DIERR_INVALIDPARAM, 0x80070057u),
        NUMBER_(DIERR_OBJECTNOTFOUND, 0x80070002u),
        NUMBER_(DIERR_DEVICENOTREG, 0x80040154u),
        NUMBER_(DIERR_NOINTERFACE, 0x80004002u),
        NUMBER_(DIERR_NOAGGREGATION, 0x80040110u),
        NUMBER_(DIERR_OLDDIRECTINPUTVERSION, 0x8007047Eu),
        NUMBER_(DIERR_UNSUPPORTED, 0x80004001u),
        NUMBER_(DIERR_GENERIC, 0x80004005u),
        NUMBER_(DIERR_OUTOFMEMORY, 0x8007000Eu),
        NUMBER_(DIRECTINPUT_VERSION, 0x0700),
        NUMBER_(DISCL_EXCLUSIVE, 1),
        NUMBER_(DISCL_NONEXCLUSIVE, 2),
        NUMBER_(DISCL_FOREGROUND, 4),
        NUMBER_(DISCL_BACKGROUND, 8),
        NUMBER_(DIDEVTYPE_MOUSE, 2),
        NUMBER_(DIDEVTYPE_KEYBOARD, 3),
        NUMBER_(DIDEVTYPE_JOYSTICK, 4),
        NUMBER_(DIDEVTYPEJOYSTICK_TRADITIONAL, 2),
        NUMBER_(DIEDFL_ALLDEVICES, 0),
        NUMBER_(DIEDFL_ATTACHEDONLY, 1),
        NUMBER_(DIEDFL_FORCEFEEDBACK, 0x100),
        NUMBER_(DIENUM_STOP, 0),
        NUMBER_(DIENUM_CONTINUE, 1),
        NUMBER_(DIPH_DEVICE, 0),
        NUMBER_(DIPH_BYOFFSET, 1),
        NUMBER_(DIPH_BYID, 2),
        NUMBER_(DIJOFS_X, 0),
        NUMBER_(DIJOFS_Y, 4),
        NUMBER_(DIJOFS_Z, 8),
        NUMBER_(DIJOFS_RZ, 20),
        NUMBER_(DIJOFS_SLIDER(1), 28),
        NUMBER_(DIJOFS_POV(3), 44),
        NUMBER_(DIJOFS_BUTTON(0), 48),
        NUMBER_(DIJOFS_BUTTON(31), 79),
        NUMBER_(DIDF_ABSAXIS, 1),
        NUMBER_(sizeof(DIJOYSTATE), 80),
        NUMBER_(sizeof(DIPROPHEADER), 16),
        NUMBER_(sizeof(DIPROPDWORD), 20),
        NUMBER_(sizeof(DIPROPRANGE), 24),
        NUMBER_(sizeof(DIDEVICEINSTANCEA), 580),
        NUMBER_(offsetof(DIDEVICEINSTANCEA, tszProductName), 300),
        NUMBER_(reinterpret_cast<uintptr_t>(&DIPROP_RANGE), 4),
        NUMBER_(reinterpret_cast<uintptr_t>(&DIPROP_DEADZONE), 5),
        NUMBER_(reinterpret_cast<uintptr_t>(&DIPROP_SATURATION), 6),
#undef NUMBER_
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(DirectInputNumbers, InterfaceIdentifiers)
{
    const GUID directInput = {
        0x9a4cb684, 0x236d, 0x11d3, {0x8e, 0x9d, 0x00, 0xc0, 0x4f, 0x68, 0x44, 0xae}};
    const GUID device = {
        0x57d7c6bc, 0x2356, 0x11d3, {0x8e, 0x9d, 0x00, 0xc0, 0x4f, 0x68, 0x44, 0xae}};
    EXPECT_TRUE(IID_IDirectInput7A == directInput);
    EXPECT_TRUE(IID_IDirectInputDevice7A == device);
}

TEST(DirectInputNumbers, PredefinedJoystickFormat)
{
    EXPECT_EQ(c_dfDIJoystick.dwSize, sizeof(DIDATAFORMAT));
    EXPECT_EQ(c_dfDIJoystick.dwObjSize, sizeof(DIOBJECTDATAFORMAT));
    EXPECT_EQ(c_dfDIJoystick.dwFlags, static_cast<DWORD>(DIDF_ABSAXIS));
    EXPECT_EQ(c_dfDIJoystick.dwDataSize, 80u);
    ASSERT_EQ(c_dfDIJoystick.dwNumObjs, 44u);
    // Eight axes, four hats, 32 buttons, each at its offset in DIJOYSTATE.
    for (DWORD i = 0; i < c_dfDIJoystick.dwNumObjs; ++i) {
        const DIOBJECTDATAFORMAT& object = c_dfDIJoystick.rgodf[i];
        DWORD offset = i < 12 ? 4 * i : 48 + (i - 12);
        DWORD type = i < 8 ? DIDFT_AXIS : i < 12 ? DIDFT_POV : DIDFT_BUTTON;
        EXPECT_EQ(object.dwOfs, offset) << "object " << i;
        EXPECT_EQ(object.dwType & 0xFF & type, type) << "object " << i;
    }
}

}  // namespace
