// The Win32 interface for the Linux build: each part in the header the Windows SDK names for it.
#ifndef PLATFORM_WINDOWS_H
#define PLATFORM_WINDOWS_H

#include <windef.h>
#include <winerror.h>
#include <objbase.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>
#include <winreg.h>
#include <tchar.h>

EXTERN_C_START

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

EXTERN_C_END

#endif
