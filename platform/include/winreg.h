// advapi32: the registry, for the Linux build.
#ifndef PLATFORM_WINREG_H
#define PLATFORM_WINREG_H

#include <windef.h>

#endif
