// The multimedia timer: timeGetTime over the monotonic clock, timer periods, and the test hook
// that freezes the clock.
#include <mmsystem.h>

#include "testing.h"
#include "common/hooks.h"
#include "common/state.h"
#include "replay/replay.h"

#include <ctime>

namespace {

struct Clock {
    bool frozen = false;
    DWORD frozenAt = 0;
};

Clock& State() { return platform_common::KeptState<Clock>(); }

const int kRegistered = (platform_common::hooks::OnReset([] { State().frozen = false; }), 0);

}  // namespace

DWORD WINAPI timeGetTime(void)
{
    DWORD live = State().frozenAt;
    if (!State().frozen) {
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
    State().frozen = true;
    State().frozenAt = ms;
}

void ReleaseClock() { State().frozen = false; }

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
