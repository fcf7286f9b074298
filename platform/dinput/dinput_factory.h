// What COM's factory (ole32) asks of DirectInput: an object of a class DirectInput serves, not
// yet initialised, as CoCreateInstance hands it out before the program calls Initialize.
#ifndef PLATFORM_DINPUT_DINPUT_FACTORY_H
#define PLATFORM_DINPUT_DINPUT_FACTORY_H

#include <windows.h>

namespace platform_dinput::factory {

// CLSID_DirectInput and CLSID_DirectInput8: the DirectInput object (of DirectInput 8's
// interfaces for the second), whose calls answer DIERR_NOTINITIALIZED until its Initialize. CLASS_E_CLASSNOTAVAILABLE for any other class; E_NOINTERFACE for an
// interface the class does not have.
HRESULT CreateUninitialised(REFCLSID clsid, REFIID riid, LPVOID* object);

}  // namespace platform_dinput::factory

#endif
