// COM as games use it: each thread's apartment (CoInitialize, CoInitializeEx, CoUninitialize)
// and CoCreateInstance for the classes of the libraries the platform serves, whose objects
// come uninitialised until the program calls their Initialize.
#include <objbase.h>

#include <ddraw.h>
#include <dinput.h>
#include <dsound.h>

#include "ddraw/ddraw_com.h"
#include "dinput/dinput_factory.h"
#include "dsound/dsound_com.h"

namespace {

// This thread's apartment: how many CoInitialize(Ex) calls are still to be balanced, and the
// model the first one chose.
struct Apartment {
    int count = 0;
    bool singleThreaded = true;
};
thread_local Apartment apartment;

using Factory = HRESULT (*)(REFCLSID clsid, REFIID riid, void** object);

HRESULT MakeDirectSound(REFCLSID clsid, REFIID riid, void** object)
{
    return platform_dsound::NewObject(riid, object, clsid == CLSID_DirectSound8);
}

HRESULT MakeDirectInput(REFCLSID clsid, REFIID riid, void** object)
{
    return platform_dinput::factory::CreateUninitialised(clsid, riid, object);
}

struct ServedClass {
    const CLSID* clsid;
    Factory make;
};
const ServedClass kServed[] = {
    {&CLSID_DirectDraw, platform_ddraw::CreateUninitialised},
    {&CLSID_DirectDraw7, platform_ddraw::CreateUninitialised},
    {&CLSID_DirectDrawClipper, platform_ddraw::CreateUninitialised},
    {&CLSID_DirectSound, MakeDirectSound},
    {&CLSID_DirectSound8, MakeDirectSound},
    {&CLSID_DirectInput, MakeDirectInput},
    {&CLSID_DirectInput8, MakeDirectInput},
    // Registered to DirectInput's server, which makes devices only through CreateDevice.
    {&CLSID_DirectInputDevice, MakeDirectInput},
};

}  // namespace

HRESULT WINAPI CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

HRESULT WINAPI CoInitializeEx(LPVOID, DWORD model)
{
    bool singleThreaded = (model & COINIT_APARTMENTTHREADED) != 0;
    if (apartment.count > 0) {
        if (singleThreaded != apartment.singleThreaded) return RPC_E_CHANGED_MODE;
        ++apartment.count;
        return S_FALSE;
    }
    apartment.count = 1;
    apartment.singleThreaded = singleThreaded;
    return S_OK;
}

void WINAPI CoUninitialize(void)
{
    if (apartment.count > 0) --apartment.count;
}

HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID riid, LPVOID* object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (apartment.count == 0) return CO_E_NOTINITIALIZED;
    for (const ServedClass& served : kServed) {
        if (clsid != *served.clsid) continue;
        if (outer) return CLASS_E_NOAGGREGATION;
        return served.make(clsid, riid, object);
    }
    return REGDB_E_CLASSNOTREG;
}
