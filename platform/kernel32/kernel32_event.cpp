// Event objects: a mutex and condition variable each, shared with their waiters so that a close
// while another thread waits frees nothing under it. The table of open events has its own lock,
// never held while waiting.
#include "kernel32/kernel32_event.h"

#include "common/hooks.h"
#include "common/state.h"
#include "kernel32/kernel32_internal.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform_kernel32::event {

namespace {

// Implements events as a flag that Set raises, Reset lowers and WaitFor waits for. Find looks a
// handle up and returns a shared reference, after which the work goes on under the event's own
// mutex alone. Create adds an event to the table, and CloseHandle reaches Close through the closer
// registered at startup.
struct Event {
    std::mutex mutex;
    std::condition_variable changed;
    // Fixed before the event enters the table, so Set may read it without the event's mutex.
    bool manualReset = false;
    bool signalled = false;
};

struct Events {
    std::mutex mutex;
    std::map<uintptr_t, std::shared_ptr<Event>> open;
};

Events& State() { return platform_common::KeptState<Events>(); }

std::shared_ptr<Event> Find(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().open.find(reinterpret_cast<uintptr_t>(handle));
    return it == State().open.end() ? nullptr : it->second;
}

// False tells CloseHandle that the handle is not an event, so it tries the next closer.
bool Close(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().open.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

void CloseAll()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().open.clear();
}

[[maybe_unused]] const bool kRegistered =
    (SetObjectCloser(&Close), platform_common::hooks::OnReset(&CloseAll), true);

}  // namespace

HANDLE Create(bool manualReset, bool signalled)
{
    auto event = std::make_shared<Event>();
    event->manualReset = manualReset;
    event->signalled = signalled;
    // Called before the table is locked, so the two tables' mutexes are never held together.
    HANDLE handle = NewHandle();
    std::lock_guard<std::mutex> lock(State().mutex);
    State().open.emplace(reinterpret_cast<uintptr_t>(handle), std::move(event));
    return handle;
}

bool Set(HANDLE handle)
{
    std::shared_ptr<Event> event = Find(handle);
    if (!event) return false;
    {
        // Changing the flag under the mutex keeps a waiter from missing it between its check and
        // its sleep.
        std::lock_guard<std::mutex> lock(event->mutex);
        event->signalled = true;
    }
    if (event->manualReset)
        event->changed.notify_all();
    else
        event->changed.notify_one();
    return true;
}

bool Reset(HANDLE handle)
{
    std::shared_ptr<Event> event = Find(handle);
    if (!event) return false;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->signalled = false;
    return true;
}

Wait WaitFor(HANDLE handle, DWORD ms)
{
    std::shared_ptr<Event> event = Find(handle);
    if (!event) return Wait::failed;
    std::unique_lock<std::mutex> lock(event->mutex);
    auto isSignalled = [&] { return event->signalled; };
    // The predicate guards against spurious wakeups. With ms 0 the call just tests the flag.
    if (ms == 0xFFFFFFFFu)
        event->changed.wait(lock, isSignalled);
    else if (!event->changed.wait_for(lock, std::chrono::milliseconds(ms), isSignalled))
        return Wait::timedOut;
    // Cleared while the mutex is still held, so one Set releases one waiter. Two Sets before a
    // wait count as one.
    if (!event->manualReset) event->signalled = false;
    return Wait::signalled;
}

bool IsEvent(HANDLE handle) { return Find(handle) != nullptr; }

}  // namespace platform_kernel32::event
