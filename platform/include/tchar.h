// Generic-text names of the ANSI build, for the Linux build.
#ifndef PLATFORM_TCHAR_H
#define PLATFORM_TCHAR_H

#include <windef.h>

#endif
