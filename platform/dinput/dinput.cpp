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

bool IsDeviceIid(REFIID riid, bool* wide)
{
    bool isWide = riid == IID_IDirectInputDeviceW || riid == IID_IDirectInputDevice2W ||
                  riid == IID_IDirectInputDevice7W;
    if (wide) *wide = isWide;
    return isWide || riid == IID_IDirectInputDeviceA || riid == IID_IDirectInputDevice2A ||
           riid == IID_IDirectInputDevice7A;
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
    SystemInstance(GUID_SysMouse, kMouseType, "Mouse", version, &list[0]);
    SystemInstance(GUID_SysKeyboard, kKeyboardType, "Keyboard", version, &list[1]);
    platform_sdl::joystick::UpdateJoysticks();
    for (int slot : platform_sdl::joystick::AttachedSlots()) {
        DIDEVICEINSTANCEA joystick;
        platform_sdl::joystick::DescribeJoystick(slot, &joystick);
        joystick.dwSize = list[0].dwSize;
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
    bool wide = false;
    if (IsDirectInputIid(riid, &wide) || riid == IID_IUnknown) {
        AddRef();
        *object = wide ? static_cast<void*>(&wide_) : static_cast<IDirectInput7A*>(this);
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

HRESULT DirectInput::Initialize(HINSTANCE instance, DWORD version)
{
    HRESULT checked = CheckVersion(instance, version);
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
    if (!callback || (flags & ~kKnown) || GET_DIDEVICE_TYPE(devType) > DIDEVTYPE_JOYSTICK)
        return DIERR_INVALIDPARAM;
    // No device here has force feedback; every one listed is attached.
    if (flags & DIEDFL_FORCEFEEDBACK) return DI_OK;
    for (const DIDEVICEINSTANCEA& instance : ListDevices(version_)) {
        if (!DeviceTypeMatches(devType, instance.dwDevType)) continue;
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
    bool wide = false;
    if (!IsDeviceIid(riid, &wide)) return DIERR_NOINTERFACE;
    Device* created = new (std::nothrow) Device(this, version_);
    if (!created) return DIERR_OUTOFMEMORY;
    HRESULT bound = created->Bind(rguid);
    if (FAILED(bound)) {
        created->Release();
        return bound;
    }
    *device =
        wide ? static_cast<void*>(created->Wide()) : static_cast<IDirectInputDevice7A*>(created);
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
    bool wide = false;
    if (!platform_dinput::IsDirectInputIid(riid, &wide)) return DIERR_NOINTERFACE;
    HRESULT checked = platform_dinput::CheckVersion(instance, version);
    if (FAILED(checked)) return checked;
    platform_sdl::joystick::SetForegroundLossHandler(&platform_dinput::LoseForeground);
    if (!platform_dinput::StartFeed() || !platform_sdl::joystick::EnsureJoysticks())
        return DIERR_GENERIC;
    auto* created = new (std::nothrow) platform_dinput::DirectInput(version);
    if (!created) return DIERR_OUTOFMEMORY;
    *directInput =
        wide ? static_cast<void*>(created->Wide()) : static_cast<IDirectInput7A*>(created);
    return DI_OK;
}

HRESULT WINAPI DirectInputCreateA(HINSTANCE instance, DWORD version, LPDIRECTINPUTA* directInput,
                                  LPUNKNOWN outer)
{
    return DirectInputCreateEx(instance, version, IID_IDirectInputA,
                               reinterpret_cast<LPVOID*>(directInput), outer);
}
