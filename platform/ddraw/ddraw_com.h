// DirectDraw's part of COM creation: the class factory (ole32's CoCreateInstance) makes its
// objects here, uninitialised until the program calls Initialize.
#ifndef PLATFORM_DDRAW_DDRAW_COM_H
#define PLATFORM_DDRAW_DDRAW_COM_H

#include <windows.h>

namespace platform_ddraw {

// A DirectDraw object (CLSID_DirectDraw, CLSID_DirectDraw7), whose calls answer
// DDERR_NOTINITIALIZED until Initialize, or a clipper (CLSID_DirectDrawClipper), as the
// interface `iid`; E_NOINTERFACE (and a null object) for another interface or class.
HRESULT CreateUninitialised(REFCLSID clsid, REFIID iid, void** object);

}  // namespace platform_ddraw

#endif
