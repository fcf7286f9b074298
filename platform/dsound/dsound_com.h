// DirectSound's part of COM creation: the class factory of CLSID_DirectSound (ole32's
// CoCreateInstance) makes its object here, uninitialised until the game calls Initialize.
#ifndef PLATFORM_DSOUND_DSOUND_COM_H
#define PLATFORM_DSOUND_DSOUND_COM_H

#include <windows.h>

namespace platform_dsound {

// A new uninitialised DirectSound object as the interface `riid` (IDirectSound, IUnknown, or
// for CLSID_DirectSound8's object, `eight`, IDirectSound8 too); E_NOINTERFACE (and a null
// object) for another, E_POINTER without `object`. Every method but Initialize and IUnknown's
// gives DSERR_UNINITIALIZED until Initialize succeeds.
HRESULT NewObject(REFIID riid, void** object, bool eight = false);

}  // namespace platform_dsound

#endif
