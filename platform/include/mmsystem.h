// The multimedia timer of winmm, for the Linux build.
#ifndef PLATFORM_MMSYSTEM_H
#define PLATFORM_MMSYSTEM_H

#include <windows.h>

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

// Milliseconds of a monotonic clock; wraps at 2^32.
DWORD WINAPI timeGetTime(void);
// The timer resolution a program asks for (1 ms and up), and gives back with the same value.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);

#endif
