// DirectInput 7 on SDL2: DirectInputCreateEx, the DirectInput object (enumeration of attached
// joysticks, device creation) and the predefined joystick data format. Devices are in
// dinput_device.cpp; the joysticks themselves come from the glue (sdl/joystick_glue.h).
#include "dinput/dinput_internal.h"

#include "common/hooks.h"

#include <new>

const GUID IID_IDirectInput7A = {
    0x9a4cb684, 0x236d, 0x11d3, {0x8e, 0x9d, 0x00, 0xc0, 0x4f, 0x68, 0x44, 0xae}};
const GUID IID_IDirectInputDevice7A = {
    0x57d7c6bc, 0x2356, 0x11d3, {0x8e, 0x9d, 0x00, 0xc0, 0x4f, 0x68, 0x44, 0xae}};

namespace {

constexpr DWORD kAnyAxis = DIDFT_AXIS | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL;
constexpr DWORD kAnyPov = DIDFT_POV | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL;
constexpr DWORD kAnyButton = DIDFT_BUTTON | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL;

// The objects of DIJOYSTATE: eight axes, four hats and 32 buttons at their offsets.
DIOBJECTDATAFORMAT g_joystickObjects[] = {
    {nullptr, DIJOFS_X, kAnyAxis, 0},
    {nullptr, DIJOFS_Y, kAnyAxis, 0},
    {nullptr, DIJOFS_Z, kAnyAxis, 0},
    {nullptr, DIJOFS_RX, kAnyAxis, 0},
    {nullptr, DIJOFS_RY, kAnyAxis, 0},
    {nullptr, DIJOFS_RZ, kAnyAxis, 0},
    {nullptr, DIJOFS_SLIDER(0), kAnyAxis, 0},
    {nullptr, DIJOFS_SLIDER(1), kAnyAxis, 0},
    {nullptr, DIJOFS_POV(0), kAnyPov, 0},
    {nullptr, DIJOFS_POV(1), kAnyPov, 0},
    {nullptr, DIJOFS_POV(2), kAnyPov, 0},
    {nullptr, DIJOFS_POV(3), kAnyPov, 0},
#define BUTTON_(n)                                                                                 \
    {                                                                                              \
        nullptr, DIJOFS_BUTTON(n), kAnyButton, 0                                                   \
    }
    BUTTON_(0),
    BUTTON_(1),
    BUTTON_(2),
    BUTTON_(3),
    BUTTON_(4),
    BUTTON_(5),
    BUTTON_(6),
    BUTTON_(7),
    BUTTON_(8),
    BUTTON_(9),
    BUTTON_(10),
    BUTTON_(11),
    BUTTON_(12),
    BUTTON_(13),
    BUTTON_(14),
    BUTTON_(15),
    BUTTON_(16),
    BUTTON_(17),
    BUTTON_(18),
    BUTTON_(19),
    BUTTON_(20),
    BUTTON_(21),
    BUTTON_(22),
    BUTTON_(23),
    BUTTON_(24),
    BUTTON_(25),
    BUTTON_(26),
    BUTTON_(27),
    BUTTON_(28),
    BUTTON_(29),
    BUTTON_(30),
    BUTTON_(31),
#undef BUTTON_
};

bool DeviceTypeHasJoysticks(DWORD devType)
{
    return devType == 0 || GET_DIDEVICE_TYPE(devType) == DIDEVTYPE_JOYSTICK;
}

}  // namespace

const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT),
                                     sizeof(DIOBJECTDATAFORMAT),
                                     DIDF_ABSAXIS,
                                     sizeof(DIJOYSTATE),
                                     sizeof(g_joystickObjects) / sizeof(g_joystickObjects[0]),
                                     g_joystickObjects};

namespace platform_dinput {

HRESULT DirectInput::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IID_IDirectInput7A || riid == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectInput7A*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG DirectInput::AddRef() { return ++refs_; }

ULONG DirectInput::Release()
{
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectInput::EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                                 DWORD flags)
{
    HRESULT armed;
    if (Armed("IDirectInput7A::EnumDevices", &armed)) return armed;
    if (!callback || (flags & ~(DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK)))
        return DIERR_INVALIDPARAM;
    // Only joysticks are offered, none with force feedback; every one listed is attached.
    if (!DeviceTypeHasJoysticks(devType) || (flags & DIEDFL_FORCEFEEDBACK)) return DI_OK;
    UpdateJoysticks();
    for (int32_t id : AttachedJoysticks()) {
        DIDEVICEINSTANCEA instance;
        DescribeJoystick(id, &instance);
        if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return DI_OK;
}

HRESULT DirectInput::CreateDeviceEx(REFGUID instance, REFIID iid, LPVOID* device, LPUNKNOWN outer)
{
    if (!device) return E_POINTER;
    *device = nullptr;
    HRESULT armed;
    if (Armed("IDirectInput7A::CreateDeviceEx", &armed)) return armed;
    if (outer) return DIERR_NOAGGREGATION;
    if (iid != IID_IDirectInputDevice7A) return DIERR_NOINTERFACE;
    UpdateJoysticks();
    int32_t id = JoystickOfGuid(instance);
    _SDL_Joystick* joystick = id < 0 ? nullptr : OpenJoystick(id);
    if (!joystick) return DIERR_DEVICENOTREG;
    Device* created = new (std::nothrow) Device(this, id, joystick);
    if (!created) {
        CloseJoystick(joystick);
        return DIERR_OUTOFMEMORY;
    }
    *device = static_cast<IDirectInputDevice7A*>(created);
    return DI_OK;
}

}  // namespace platform_dinput

HRESULT WINAPI DirectInputCreateEx(HINSTANCE, DWORD version, REFIID iid, LPVOID* directInput,
                                   LPUNKNOWN outer)
{
    if (!directInput) return E_POINTER;
    *directInput = nullptr;
    HRESULT armed;
    if (platform_dinput::Armed("DirectInputCreateEx", &armed)) return armed;
    // COM aggregates only through IUnknown; this object is never aggregated.
    if (outer) return DIERR_NOAGGREGATION;
    // DirectInput 7 is all there is: a program asking for a later one is told so.
    if (version > 0x0700) return DIERR_OLDDIRECTINPUTVERSION;
    if (iid != IID_IDirectInput7A) return DIERR_NOINTERFACE;
    platform_sdl::joystick::SetForegroundLossHandler(&platform_dinput::LoseForeground);
    if (!platform_dinput::EnsureJoysticks()) return DIERR_GENERIC;
    auto* created = new (std::nothrow) platform_dinput::DirectInput();
    if (!created) return DIERR_OUTOFMEMORY;
    *directInput = static_cast<IDirectInput7A*>(created);
    return DI_OK;
}
