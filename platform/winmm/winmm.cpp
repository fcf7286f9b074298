// The multimedia timer: timeGetTime over the monotonic clock, timer periods, and the test hook
// that freezes the clock.
#include <mmsystem.h>

#include "testing.h"
#include "common/hooks.h"
#include "replay/replay.h"

#include <ctime>

namespace {

bool g_frozen = false;
DWORD g_frozenAt = 0;

const int kRegistered = (platform_common::hooks::OnReset([] { g_frozen = false; }), 0);

}  // namespace

DWORD WINAPI timeGetTime(void)
{
    DWORD live = g_frozenAt;
    if (!g_frozen) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        live = static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                  static_cast<uint64_t>(now.tv_nsec) / 1000000u);
    }
    return platform_replay::Value(platform_replay::Call::TimeGetTime, 0, live);
}

namespace platform_testing {

void SetClock(DWORD ms)
{
    g_frozen = true;
    g_frozenAt = ms;
}

void ReleaseClock() { g_frozen = false; }

}  // namespace platform_testing

// timeGetTime and Sleep here always work in single milliseconds, the finest period a program
// may ask for, so a period changes nothing; the calls check it as winmm does.
namespace {
constexpr UINT kMaxPeriod = 1000000;
}  // namespace

MMRESULT WINAPI timeBeginPeriod(UINT period)
{
    if (period < 1 || period > kMaxPeriod) return TIMERR_NOCANDO;
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT period)
{
    if (period < 1 || period > kMaxPeriod) return TIMERR_NOCANDO;
    return TIMERR_NOERROR;
}
