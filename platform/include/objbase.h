// COM as programs use it: the interface macros and IUnknown (unknwn.h), each thread's apartment
// and the creation of objects by class (ole32).
#ifndef PLATFORM_OBJBASE_H
#define PLATFORM_OBJBASE_H

#include <unknwn.h>

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_HANDLER | CLSCTX_SERVER)

EXTERN_C_START

// This thread's apartment: S_OK for the first call, S_FALSE for each later one of the same
// model, RPC_E_CHANGED_MODE for another model. Each success is balanced by CoUninitialize.
HRESULT WINAPI CoInitialize(LPVOID reserved);
HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD model);
void WINAPI CoUninitialize(void);
// An object of a class the platform serves (DirectDraw, DirectSound, DirectInput),
// uninitialised until its Initialize; REGDB_E_CLASSNOTREG for any other class,
// CO_E_NOTINITIALIZED outside an apartment, CLASS_E_NOAGGREGATION with an outer object.
HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid,
                                LPVOID* object);

EXTERN_C_END

#endif
