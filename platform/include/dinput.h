// DirectInput 7 as far as the game layer and its tests use it, for the Linux build: joysticks
// read through the predefined joystick data format. Interfaces are C++ classes with real
// reference counts; results carry DirectInput's values.
#ifndef PLATFORM_DINPUT_H
#define PLATFORM_DINPUT_H

#include <windows.h>

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0700
#endif

#define DI_OK S_OK
#define DI_NOEFFECT S_FALSE
#define DIERR_OBJECTNOTFOUND ((HRESULT)0x80070002)   // Win32 error 2, file not found
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005)  // E_ACCESSDENIED
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)      // Win32 error 12, invalid access
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)        // Win32 error 30, read fault
#define DIERR_ACQUIRED ((HRESULT)0x800700AA)         // Win32 error 170, busy
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047E)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)   // REGDB_E_CLASSNOTREG
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110)  // CLASS_E_NOAGGREGATION
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_GENERIC E_FAIL
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_UNSUPPORTED E_NOTIMPL

#define DISCL_EXCLUSIVE 0x00000001u
#define DISCL_NONEXCLUSIVE 0x00000002u
#define DISCL_FOREGROUND 0x00000004u
#define DISCL_BACKGROUND 0x00000008u

#define DIDEVTYPE_DEVICE 1u
#define DIDEVTYPE_MOUSE 2u
#define DIDEVTYPE_KEYBOARD 3u
#define DIDEVTYPE_JOYSTICK 4u
#define DIDEVTYPEJOYSTICK_TRADITIONAL 2u
#define GET_DIDEVICE_TYPE(devType) ((BYTE)(devType))

#define DIEDFL_ALLDEVICES 0x00000000u
#define DIEDFL_ATTACHEDONLY 0x00000001u
#define DIEDFL_FORCEFEEDBACK 0x00000100u

#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

#define DIPH_DEVICE 0u
#define DIPH_BYOFFSET 1u
#define DIPH_BYID 2u

#define DIDF_ABSAXIS 0x00000001u
#define DIDFT_AXIS 0x00000003u
#define DIDFT_BUTTON 0x0000000Cu
#define DIDFT_POV 0x00000010u
#define DIDFT_ANYINSTANCE 0x00FFFF00u
#define DIDFT_OPTIONAL 0x80000000u

struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];     // hundredths of a degree clockwise from north; 0xFFFFFFFF when centred
    BYTE rgbButtons[32];  // 0x80 while pressed
};
typedef DIJOYSTATE* LPDIJOYSTATE;

#define DIJOFS_X offsetof(DIJOYSTATE, lX)
#define DIJOFS_Y offsetof(DIJOYSTATE, lY)
#define DIJOFS_Z offsetof(DIJOYSTATE, lZ)
#define DIJOFS_RX offsetof(DIJOYSTATE, lRx)
#define DIJOFS_RY offsetof(DIJOYSTATE, lRy)
#define DIJOFS_RZ offsetof(DIJOYSTATE, lRz)
#define DIJOFS_SLIDER(n) (offsetof(DIJOYSTATE, rglSlider) + (n) * sizeof(LONG))
#define DIJOFS_POV(n) (offsetof(DIJOYSTATE, rgdwPOV) + (n) * sizeof(DWORD))
#define DIJOFS_BUTTON(n) (offsetof(DIJOYSTATE, rgbButtons) + (n))

struct DIOBJECTDATAFORMAT {
    const GUID* pguid;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};
typedef DIOBJECTDATAFORMAT* LPDIOBJECTDATAFORMAT;

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    LPDIOBJECTDATAFORMAT rgodf;
};
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

// The predefined joystick format: a DIJOYSTATE record.
extern const DIDATAFORMAT c_dfDIJoystick;

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[260];  // MAX_PATH
    CHAR tszProductName[260];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};
typedef DIDEVICEINSTANCEA* LPDIDEVICEINSTANCEA;
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;
typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA instance, LPVOID context);

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
typedef DIPROPHEADER* LPDIPROPHEADER;
typedef const DIPROPHEADER* LPCDIPROPHEADER;

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

// DirectInput names its predefined properties by small numbers taken as GUID references
// (MAKEDIPROP). SetProperty compares such an address and never reads through it; the
// byte-aligned reference type and the function keep sanitizers from objecting to it.
typedef const GUID __attribute__((aligned(1))) DIPROPGUID_;
__attribute__((no_sanitize("alignment", "null"))) inline DIPROPGUID_& DIMakeProperty_(uintptr_t id)
{
    return *reinterpret_cast<DIPROPGUID_*>(id);
}
#define MAKEDIPROP(prop) (DIMakeProperty_(prop))
#define DIPROP_RANGE MAKEDIPROP(4)
#define DIPROP_DEADZONE MAKEDIPROP(5)
#define DIPROP_SATURATION MAKEDIPROP(6)

struct IDirectInput7A;
struct IDirectInputDevice7A;
typedef IDirectInput7A* LPDIRECTINPUT7A;
typedef IDirectInputDevice7A* LPDIRECTINPUTDEVICE7A;

extern const GUID IID_IDirectInput7A;
extern const GUID IID_IDirectInputDevice7A;

struct IDirectInput7A : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateDeviceEx(REFGUID instance, REFIID iid, LPVOID* device,
                                                     LPUNKNOWN outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback,
                                                  LPVOID context, DWORD flags) = 0;

protected:
    ~IDirectInput7A() = default;
};

struct IDirectInputDevice7A : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Acquire() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) = 0;
    virtual HRESULT STDMETHODCALLTYPE Poll() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProperty(DIPROPGUID_& property,
                                                  LPCDIPROPHEADER header) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unacquire() = 0;

protected:
    ~IDirectInputDevice7A() = default;
};

HRESULT WINAPI DirectInputCreateEx(HINSTANCE instance, DWORD version, REFIID iid,
                                   LPVOID* directInput, LPUNKNOWN outer);

#endif
