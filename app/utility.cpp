// The frame-rate meter and the random numbers.
#include "app/utility.h"

#include <mmsystem.h>

int FpsFrames = 0;
DWORD FpsStartTime = 0;
DWORD FpsEndTime = 0;
int FpsValue = 0;

namespace {

DWORD RandomState = 1;

}  // namespace

int GetFps()
{
    if (++FpsFrames == 10) {
        FpsStartTime = FpsEndTime;
        FpsEndTime = timeGetTime();
        double elapsed = static_cast<double>(FpsEndTime - FpsStartTime);
        // Ten frames within one tick of the clock: count the tick as one millisecond.
        if (elapsed < 1.0) elapsed = 1.0;
        FpsValue = static_cast<int>(FpsFrames / (elapsed / 1000.0));
        FpsFrames = 0;
    }
    return FpsValue;
}

int NextRandom()
{
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<int>((RandomState >> 16) & 0x7FFF);
}

// The span is taken in 64 bits: high - low need not fit in an int.
int RandomInt(int low, int high)
{
    const long long span = static_cast<long long>(high) - low;
    return static_cast<int>(low + NextRandom() % span);
}

double RandomReal(double low, double high)
{
    const int r = NextRandom();
    return low + (high - low) * r / 32767.0;
}
