// kernel32's clocks: the tick count, the performance counter, local time, and Sleep. A replay
// answers the clocks from its recording and does not sleep.
#include <windows.h>

#include "replay/replay.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace {

// The performance counter counts 100 ns units, the frequency Windows reports on today's
// machines (and Wine everywhere).
constexpr int64_t kCounterFrequency = 10000000;

int64_t Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

// Milliseconds since the machine started, suspended time included; wraps at 2^32.
DWORD WINAPI GetTickCount(void)
{
    auto live = static_cast<DWORD>(Nanoseconds(CLOCK_BOOTTIME) / 1000000);
    return platform_replay::Value(platform_replay::Call::GetTickCount, 0, live);
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    auto live =
        static_cast<uint64_t>(Nanoseconds(CLOCK_MONOTONIC) / (1000000000 / kCounterFrequency));
    count->QuadPart = static_cast<int64_t>(
        platform_replay::Value64(platform_replay::Call::QueryPerformanceCounter, 0, live));
    return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    frequency->QuadPart = static_cast<int64_t>(platform_replay::Value64(
        platform_replay::Call::QueryPerformanceFrequency, 0, kCounterFrequency));
    return TRUE;
}

void WINAPI GetLocalTime(LPSYSTEMTIME time)
{
    if (!time) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    // A leap second shows as the 59th, since Windows has no 60th.
    time->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
    platform_replay::Filled(platform_replay::Call::GetLocalTime, 0, 0, time, sizeof *time);
}

void WINAPI Sleep(DWORD milliseconds)
{
    if (platform_replay::Replaying()) return;
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}
