// The multimedia timer of winmm, for the Linux build.
#ifndef PLATFORM_MMSYSTEM_H
#define PLATFORM_MMSYSTEM_H

#include <windows.h>

// Milliseconds of a monotonic clock; wraps at 2^32.
DWORD WINAPI timeGetTime(void);

#endif
