// Windows test programs end only once every thread of theirs has started. ExitProcess ends the
// other threads first, and Wine 8 crashes when one of them is still starting: the process dies
// of SIGSEGV (wine-run.sh reports code 139) after its tests passed. GoogleTest starts such a
// thread itself, the watcher behind its thread-local values, at their first use (SCOPED_TRACE,
// a known-difference block, a failure), often in a test's last milliseconds.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Threads that have run their start-up (the thread-attach callback) and not ended.
SRWLOCK startedLock = SRWLOCK_INIT;

std::vector<DWORD>& Started()
{
    static auto* started = new std::vector<DWORD>;  // still there for the callbacks at exit
    return *started;
}

bool HasStarted(DWORD id)
{
    AcquireSRWLockShared(&startedLock);
    const auto& started = Started();
    const bool found = std::find(started.begin(), started.end(), id) != started.end();
    ReleaseSRWLockShared(&startedLock);
    return found;
}

void NTAPI OnThread(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH) return;
    const DWORD id = GetCurrentThreadId();
    AcquireSRWLockExclusive(&startedLock);
    auto& started = Started();
    if (reason == DLL_THREAD_ATTACH)
        started.push_back(id);
    else
        started.erase(std::remove(started.begin(), started.end(), id), started.end());
    ReleaseSRWLockExclusive(&startedLock);
}

// True while another thread of this process is listed by the system but has not started.
bool AThreadIsStarting()
{
    const DWORD process = GetCurrentProcessId();
    const DWORD self = GetCurrentThreadId();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    bool starting = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more && !starting;
         more = Thread32Next(snapshot, &entry))
        starting = entry.th32OwnerProcessID == process && entry.th32ThreadID != self &&
                   !HasStarted(entry.th32ThreadID);
    CloseHandle(snapshot);
    return starting;
}

// Runs from exit(), after main: waits (at most 10 s) until no thread is still starting.
void WaitForStartingThreads()
{
    const DWORD begin = GetTickCount();
    while (AThreadIsStarting() && GetTickCount() - begin < 10000) Sleep(1);
}

[[maybe_unused]] const int registered = (std::atexit(WaitForStartingThreads), 0);

}  // namespace

// The program's TLS directory (the C runtime's) calls every callback between .CRT$XLA and .CRT$XLZ.
extern "C" __attribute__((section(".CRT$XLF"), used))
const PIMAGE_TLS_CALLBACK windows_exit_on_thread = OnThread;
