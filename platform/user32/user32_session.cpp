// SIGTERM and SIGHUP as Windows' polite end of a program: when a session ends or a service
// manager stops the program, the program's top-level windows are sent WM_CLOSE, whose default
// handling destroys them, so that a game can save and end as after a close request.
#include "user32/user32_internal.h"

#include "common/hooks.h"
#include "common/state.h"

#include <atomic>
#include <csignal>

namespace {

// Set by the handler, taken by the event path. Lock-free, so a handler may set it on any thread.
std::atomic<int> g_request{0};
static_assert(std::atomic<int>::is_always_lock_free);
const int kEndSignals[] = {SIGTERM, SIGHUP};

struct Session {
    bool watching = false;
};

Session& State() { return platform_common::KeptState<Session>(); }

// Only the flag: nothing else is safe in a handler. A wait for events is never longer than a
// few milliseconds (PeekMessageA's idle wait), and skipped while a request is pending, so the
// request needs no pipe to wake a sleeper.
void OnEndSignal(int) { g_request.store(1, std::memory_order_relaxed); }

// Back to a fresh process: the default disposition where the handler is still installed.
void Unwatch()
{
    for (int signal : kEndSignals) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) &&
            now.sa_handler == OnEndSignal)
            std::signal(signal, SIG_DFL);
    }
    State().watching = false;
    g_request.store(0);
}

const int kRegistered = (platform_common::hooks::OnReset(Unwatch), 0);

}  // namespace

namespace platform_user32 {

void WatchEndSignals()
{
    if (State().watching) return;
    State().watching = true;
    for (int signal : kEndSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) ||
            old.sa_handler != SIG_DFL)
            continue;  // ignored or handled by the game: its choice stands
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // The default again after the first; the game's own calls are not cut short by it.
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

bool TakeEndRequest() { return g_request.exchange(0, std::memory_order_relaxed) != 0; }

bool EndRequested() { return g_request.load(std::memory_order_relaxed) != 0; }

}  // namespace platform_user32
