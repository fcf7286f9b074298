// The frame-rate meter and the random numbers of the run-time library's generator.
#ifndef APP_UTILITY_H
#define APP_UTILITY_H

#include <windows.h>

extern int FpsFrames;       // calls counted since the last update
extern DWORD FpsStartTime;  // timeGetTime values bounding the last measured window
extern DWORD FpsEndTime;
extern int FpsValue;  // the last computed rate

// Frames per second, updated every tenth call as the average over those ten calls.
int GetFps();

// The next value, 0..32767, of the generator behind the Windows run-time library's rand();
// never seeded, so every run draws the same sequence.
int NextRandom();
// low + (r mod (high - low)) for the next value r, the span taken in 64 bits; high > low.
int RandomInt(int low, int high);
// low + r * (high - low) / 32767 for the next value r: both ends can come.
double RandomReal(double low, double high);

#endif
