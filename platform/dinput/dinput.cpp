// DirectInput on SDL2: DirectInputCreateA and DirectInputCreateEx, the DirectInput object in its
// interface versions (enumeration of the system mouse and keyboard and of the attached
// joysticks, device creation, status, Initialize for the object COM's factory makes), and the
// object COM's factory asks for. Devices are in dinput_device.cpp.
#include "dinput/dinput_factory.h"
#include "dinput/dinput_internal.h"

#include "common/hooks.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace platform_dinput {

namespace {

bool DeviceTypeMatches(DWORD wanted, DWORD devType)
{
    DWORD type = GET_DIDEVICE_TYPE(wanted);
    return type == 0 || type == GET_DIDEVICE_TYPE(devType);
}

// DirectInput 8's filter: a class of devices or one device type.
bool ClassMatches(DWORD wanted, DWORD devType)
{
    BYTE type = GET_DIDEVICE_TYPE(devType);
    switch (wanted) {
    case DI8DEVCLASS_ALL: return true;
    case DI8DEVCLASS_DEVICE: return type == DI8DEVTYPE_DEVICE;
    case DI8DEVCLASS_POINTER: return type == DI8DEVTYPE_MOUSE || type == DI8DEVTYPE_SCREENPOINTER;
    case DI8DEVCLASS_KEYBOARD: return type == DI8DEVTYPE_KEYBOARD;
    case DI8DEVCLASS_GAMECTRL: return type >= DI8DEVTYPE_JOYSTICK && type <= DI8DEVTYPE_1STPERSON;
    default: return type == wanted;
    }
}

bool IsKnownFilter8(DWORD wanted)
{
    return wanted <= DI8DEVCLASS_GAMECTRL ||
           (wanted >= DI8DEVTYPE_DEVICE && wanted <= DI8DEVTYPE_SUPPLEMENTAL);
}

void SystemInstance(REFGUID guid, DWORD devType, const char* name, DWORD version,
                    DIDEVICEINSTANCEA* out)
{
    *out = DIDEVICEINSTANCEA{};
    out->dwSize = version < 0x0500 ? sizeof(DIDEVICEINSTANCE_DX3A) : sizeof(DIDEVICEINSTANCEA);
    out->guidInstance = guid;
    out->guidProduct = guid;
    out->dwDevType = devType;
    std::snprintf(out->tszInstanceName, sizeof out->tszInstanceName, "%s", name);
    std::snprintf(out->tszProductName, sizeof out->tszProductName, "%s", name);
}

}  // namespace

bool IsDirectInputIid(REFIID riid, bool* wide)
{
    bool isWide =
        riid == IID_IDirectInputW || riid == IID_IDirectInput2W || riid == IID_IDirectInput7W;
    if (wide) *wide = isWide;
    return isWide || riid == IID_IDirectInputA || riid == IID_IDirectInput2A ||
           riid == IID_IDirectInput7A;
}

bool IsDeviceIid(REFIID riid)
{
    return riid == IID_IDirectInputDeviceA || riid == IID_IDirectInputDevice2A ||
           riid == IID_IDirectInputDevice7A || riid == IID_IDirectInputDevice8A ||
           riid == IID_IDirectInputDeviceW || riid == IID_IDirectInputDevice2W ||
           riid == IID_IDirectInputDevice7W || riid == IID_IDirectInputDevice8W;
}

DWORD DeviceTypeFor(DWORD version, DWORD type)
{
    if (version < 0x0800 || GET_DIDEVICE_TYPE(type) >= DI8DEVTYPE_DEVICE) return type;
    DWORD flags = type & ~0xFFFFu;
    switch (GET_DIDEVICE_TYPE(type)) {
    case DIDEVTYPE_MOUSE: return flags | DI8DEVTYPE_MOUSE | DI8DEVTYPEMOUSE_TRADITIONAL << 8;
    case DIDEVTYPE_KEYBOARD: return flags | DI8DEVTYPE_KEYBOARD | DI8DEVTYPEKEYBOARD_PCENH << 8;
    case DIDEVTYPE_JOYSTICK:
        if (GET_DIDEVICE_SUBTYPE(type) == DIDEVTYPEJOYSTICK_GAMEPAD)
            return flags | DI8DEVTYPE_GAMEPAD | DI8DEVTYPEGAMEPAD_STANDARD << 8;
        return flags | DI8DEVTYPE_JOYSTICK | DI8DEVTYPEJOYSTICK_STANDARD << 8;
    default: return flags | DI8DEVTYPE_DEVICE;
    }
}

HRESULT CheckVersion8(HINSTANCE instance, DWORD version)
{
    if (!instance) return DIERR_INVALIDPARAM;
    if (version == 0) return DIERR_NOTINITIALIZED;
    if (version > 0x0800) return DIERR_OLDDIRECTINPUTVERSION;
    if (version < 0x0800) return DIERR_BETADIRECTINPUTVERSION;
    return DI_OK;
}

namespace {

constexpr DWORD kMouseType = DIDEVTYPE_MOUSE | DIDEVTYPEMOUSE_TRADITIONAL << 8;
constexpr DWORD kKeyboardType = DIDEVTYPE_KEYBOARD | DIDEVTYPEKEYBOARD_PCENH << 8;

}  // namespace

HRESULT CheckVersion(HINSTANCE instance, DWORD version)
{
    if (!instance) return DIERR_INVALIDPARAM;
    if (version == 0) return DIERR_NOTINITIALIZED;
    // DirectInput 7 is the latest there is; only the released versions are known.
    if (version > 0x0700) return DIERR_OLDDIRECTINPUTVERSION;
    if (version != 0x0300 && version != 0x0500 && version != 0x0700)
        return DIERR_BETADIRECTINPUTVERSION;
    return DI_OK;
}

std::vector<DIDEVICEINSTANCEA> ListDevices(DWORD version)
{
    std::vector<DIDEVICEINSTANCEA> list(2);
    SystemInstance(GUID_SysMouse, DeviceTypeFor(version, kMouseType), "Mouse", version, &list[0]);
    SystemInstance(GUID_SysKeyboard, DeviceTypeFor(version, kKeyboardType), "Keyboard", version,
                   &list[1]);
    platform_sdl::joystick::UpdateJoysticks();
    for (int slot : platform_sdl::joystick::AttachedSlots()) {
        DIDEVICEINSTANCEA joystick;
        platform_sdl::joystick::DescribeJoystick(slot, &joystick);
        joystick.dwSize = list[0].dwSize;
        joystick.dwDevType = DeviceTypeFor(version, joystick.dwDevType);
        list.push_back(joystick);
    }
    return list;
}

bool DescribeInstance(REFGUID instance, DWORD version, DIDEVICEINSTANCEA* out)
{
    for (const DIDEVICEINSTANCEA& listed : ListDevices(version)) {
        if (listed.guidInstance == instance) {
            *out = listed;
            return true;
        }
    }
    return false;
}

HRESULT DirectInput::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    *object = Face(riid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

void* DirectInput::Face(REFIID riid)
{
    if (eight_) {
        if (riid == IID_IDirectInput8A || riid == IID_IUnknown) return &eightA_;
        return riid == IID_IDirectInput8W ? &eightW_ : nullptr;
    }
    bool wide = false;
    if (riid == IID_IUnknown) return static_cast<IDirectInput7A*>(this);
    if (!IsDirectInputIid(riid, &wide)) return nullptr;
    return wide ? static_cast<void*>(&wide_) : static_cast<IDirectInput7A*>(this);
}

ULONG DirectInput::AddRef() { return ++refs_; }

ULONG DirectInput::Release()
{
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectInput::Initialize(HINSTANCE instance, DWORD version)
{
    HRESULT checked = eight_ ? CheckVersion8(instance, version) : CheckVersion(instance, version);
    if (FAILED(checked)) return checked;
    if (!StartFeed() || !platform_sdl::joystick::EnsureJoysticks()) return DIERR_GENERIC;
    version_ = version;
    return DI_OK;
}

HRESULT DirectInput::EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                                 DWORD flags)
{
    HRESULT armed;
    if (Armed("IDirectInput7A::EnumDevices", &armed)) return armed;
    if (!version_) return DIERR_NOTINITIALIZED;
    constexpr DWORD kKnown =
        DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK | DIEDFL_INCLUDEALIASES | DIEDFL_INCLUDEPHANTOMS;
    bool known =
        eight_ ? IsKnownFilter8(devType) : GET_DIDEVICE_TYPE(devType) <= DIDEVTYPE_JOYSTICK;
    if (!callback || (flags & ~kKnown) || !known) return DIERR_INVALIDPARAM;
    // No device here has force feedback; every one listed is attached.
    if (flags & DIEDFL_FORCEFEEDBACK) return DI_OK;
    for (const DIDEVICEINSTANCEA& instance : ListDevices(version_)) {
        if (eight_ ? !ClassMatches(devType, instance.dwDevType)
                   : !DeviceTypeMatches(devType, instance.dwDevType))
            continue;
        if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return DI_OK;
}

HRESULT DirectInput::GetDeviceStatus(REFGUID rguidInstance)
{
    if (!version_) return DIERR_NOTINITIALIZED;
    DIDEVICEINSTANCEA instance;
    if (DescribeInstance(rguidInstance, version_, &instance)) return DI_OK;
    // A joystick seen before and pulled out is known but not attached.
    return platform_sdl::joystick::SlotOfGuid(rguidInstance) >= 0 ? DI_NOTATTACHED
                                                                  : DIERR_DEVICENOTREG;
}

HRESULT DirectInput::RunControlPanel(HWND owner, DWORD flags)
{
    if (!version_) return DIERR_NOTINITIALIZED;
    if (flags != 0 || (owner && !IsWindow(owner))) return DIERR_INVALIDPARAM;
    // There is no control panel to show; as on a system whose panel shows and is closed.
    return DI_OK;
}

HRESULT DirectInput::FindDevice(REFGUID, LPCSTR name, LPGUID instance)
{
    if (!name || !instance) return DIERR_INVALIDPARAM;
    if (!version_) return DIERR_NOTINITIALIZED;
    for (const DIDEVICEINSTANCEA& listed : ListDevices(version_)) {
        if (std::strcmp(listed.tszInstanceName, name) == 0 ||
            std::strcmp(listed.tszProductName, name) == 0) {
            *instance = listed.guidInstance;
            return DI_OK;
        }
    }
    return DIERR_DEVICENOTREG;
}

HRESULT DirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEA* device, LPUNKNOWN outer)
{
    return CreateDeviceEx(rguid, IID_IDirectInputDeviceA, reinterpret_cast<LPVOID*>(device), outer);
}

HRESULT DirectInput::CreateDeviceEx(REFGUID rguid, REFIID riid, LPVOID* device, LPUNKNOWN outer)
{
    if (!device) return E_POINTER;
    *device = nullptr;
    HRESULT armed;
    if (Armed("IDirectInput7A::CreateDeviceEx", &armed)) return armed;
    if (!version_) return DIERR_NOTINITIALIZED;
    if (outer) return DIERR_NOAGGREGATION;
    if (!IsDeviceIid(riid)) return DIERR_NOINTERFACE;
    Device* created = new (std::nothrow) Device(this, version_);
    if (!created) return DIERR_OUTOFMEMORY;
    HRESULT bound = created->Bind(rguid);
    if (FAILED(bound)) {
        created->Release();
        return bound;
    }
    *device = created->Face(riid);
    return DI_OK;
}

}  // namespace platform_dinput

namespace platform_dinput::factory {

HRESULT CreateUninitialised(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    IUnknown* made = nullptr;
    if (clsid == CLSID_DirectInput) {
        if (!IsDirectInputIid(riid) && riid != IID_IUnknown) return E_NOINTERFACE;
        made = new (std::nothrow) DirectInput(0);
    } else if (clsid == CLSID_DirectInput8) {
        if (riid != IID_IDirectInput8A && riid != IID_IDirectInput8W && riid != IID_IUnknown)
            return E_NOINTERFACE;
        made = new (std::nothrow) DirectInput(0, true);
    } else {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    if (!made) return E_OUTOFMEMORY;
    HRESULT result = made->QueryInterface(riid, object);
    made->Release();
    return result;
}

}  // namespace platform_dinput::factory

HRESULT WINAPI DirectInputCreateEx(HINSTANCE instance, DWORD version, REFIID riid,
                                   LPVOID* directInput, LPUNKNOWN outer)
{
    if (!directInput) return E_POINTER;
    *directInput = nullptr;
    HRESULT armed;
    if (platform_dinput::Armed("DirectInputCreateEx", &armed)) return armed;
    // COM aggregates only through IUnknown; this object is never aggregated.
    if (outer) return DIERR_NOAGGREGATION;
    if (!platform_dinput::IsDirectInputIid(riid)) return DIERR_NOINTERFACE;
    HRESULT checked = platform_dinput::CheckVersion(instance, version);
    if (FAILED(checked)) return checked;
    platform_sdl::joystick::SetForegroundLossHandler(&platform_dinput::LoseForeground);
    if (!platform_dinput::StartFeed() || !platform_sdl::joystick::EnsureJoysticks())
        return DIERR_GENERIC;
    auto* created = new (std::nothrow) platform_dinput::DirectInput(version);
    if (!created) return DIERR_OUTOFMEMORY;
    *directInput = created->Face(riid);
    return DI_OK;
}

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid,
                                  LPVOID* directInput, LPUNKNOWN outer)
{
    if (!directInput) return E_POINTER;
    *directInput = nullptr;
    HRESULT armed;
    if (platform_dinput::Armed("DirectInput8Create", &armed)) return armed;
    if (outer) return DIERR_NOAGGREGATION;
    if (riid != IID_IDirectInput8A && riid != IID_IDirectInput8W && riid != IID_IUnknown)
        return DIERR_NOINTERFACE;
    HRESULT checked = platform_dinput::CheckVersion8(instance, version);
    if (FAILED(checked)) return checked;
    platform_sdl::joystick::SetForegroundLossHandler(&platform_dinput::LoseForeground);
    if (!platform_dinput::StartFeed() || !platform_sdl::joystick::EnsureJoysticks())
        return DIERR_GENERIC;
    auto* created = new (std::nothrow) platform_dinput::DirectInput(version, true);
    if (!created) return DIERR_OUTOFMEMORY;
    *directInput = created->Face(riid);
    return DI_OK;
}

HRESULT WINAPI DirectInputCreateA(HINSTANCE instance, DWORD version, LPDIRECTINPUTA* directInput,
                                  LPUNKNOWN outer)
{
    return DirectInputCreateEx(instance, version, IID_IDirectInputA,
                               reinterpret_cast<LPVOID*>(directInput), outer);
}
