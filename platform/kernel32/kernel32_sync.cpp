// Waitable kernel objects: events, mutexes, semaphores and threads (CreateThread runs a real
// thread), with Windows' waits on one or several of them; the rooms that signal events
// (kernel32_event.h) use the same objects. Handles come from the same values as files;
// CloseHandle closes any of them. One lock and one condition guard every object: waits on
// several objects must see and take their states together.
#include <windows.h>

#include "common/hooks.h"
#include "common/state.h"
#include "kernel32/kernel32_event.h"
#include "kernel32/kernel32_internal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum class Kind { Event, Mutex, Semaphore, Thread };

struct Object {
    Kind kind;
    std::string name;
    // Event: signalled, and whether a wait leaves it so.
    bool manualReset = false;
    bool signalled = false;
    // Mutex: the owning thread (0: none), its recursion, and whether its owner ended holding it.
    DWORD owner = 0;
    DWORD recursion = 0;
    bool abandoned = false;
    // Semaphore.
    LONG count = 0;
    LONG maximum = 0;
    // Thread: signalled once finished.
    DWORD threadId = 0;
    DWORD exitCode = STILL_ACTIVE;
    bool finished = false;
    DWORD suspended = 0;
    bool started = false;
    SIZE_T stackSize = 0;
    LPTHREAD_START_ROUTINE start = nullptr;
    LPVOID parameter = nullptr;
    int priority = THREAD_PRIORITY_NORMAL;
};

struct Objects {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<uintptr_t, std::shared_ptr<Object>> handles;
    std::map<std::string, std::weak_ptr<Object>> names;
    std::atomic<DWORD> nextThreadId{0x20};
};

Objects& State() { return platform_common::KeptState<Objects>(); }

// Thread ids are the platform's own, multiples of 4 as on Windows; each thread takes one the
// first time it asks (CreateThread's threads are given theirs).
thread_local DWORD t_threadId = 0;
thread_local std::shared_ptr<Object> t_thread;

DWORD CurrentThreadId()
{
    if (!t_threadId) t_threadId = State().nextThreadId.fetch_add(4);
    return t_threadId;
}

// A pseudo-handle stands for the calling thread (GetCurrentThread) or process.
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

bool CloseObject(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == State().handles.end()) return false;
    std::shared_ptr<Object> object = std::move(it->second);
    State().handles.erase(it);
    if (!object->name.empty() && object.use_count() == 1) State().names.erase(object->name);
    return true;
}

// A reset closes every handle of these objects; threads still running keep their own.
void CloseAll()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().handles.clear();
    State().names.clear();
}

const bool kRegistered = (platform_kernel32::SetObjectCloser(&CloseObject),
                          platform_common::hooks::OnReset(&CloseAll), true);

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// The object behind a handle, of the kind asked for; null with ERROR_INVALID_HANDLE otherwise.
// Caller holds State().mutex.
Object* Lookup(HANDLE handle, Kind kind)
{
    if (handle == kCurrentThread && kind == Kind::Thread && t_thread) return t_thread.get();
    auto it = State().handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == State().handles.end() || it->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

HANDLE AddHandle(std::shared_ptr<Object> object)
{
    HANDLE handle = platform_kernel32::NewHandle();
    State().handles[reinterpret_cast<uintptr_t>(handle)] = std::move(object);
    return handle;
}

// Makes an object, or opens the named one of that name: ERROR_ALREADY_EXISTS when it was there,
// ERROR_INVALID_HANDLE when the name belongs to an object of another kind. Caller holds the
// lock; `made` is set for a new object so its creator can give it its state.
HANDLE CreateObject(Kind kind, LPCSTR name, Object** made)
{
    *made = nullptr;
    if (name && *name) {
        auto it = State().names.find(name);
        if (it != State().names.end()) {
            if (std::shared_ptr<Object> existing = it->second.lock()) {
                if (existing->kind != kind) {
                    SetLastError(ERROR_INVALID_HANDLE);
                    return nullptr;
                }
                HANDLE handle = AddHandle(existing);
                SetLastError(ERROR_ALREADY_EXISTS);
                return handle;
            }
        }
    }
    auto object = std::make_shared<Object>();
    object->kind = kind;
    if (name && *name) {
        object->name = name;
        State().names[name] = object;
    }
    *made = object.get();
    HANDLE handle = AddHandle(std::move(object));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE OpenObject(Kind kind, LPCSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().names.find(name);
    std::shared_ptr<Object> existing = it == State().names.end() ? nullptr : it->second.lock();
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (existing->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return AddHandle(existing);
}

bool IsSignalled(const Object& object, DWORD thread)
{
    switch (object.kind) {
    case Kind::Event: return object.signalled;
    case Kind::Mutex: return object.owner == 0 || object.owner == thread;
    case Kind::Semaphore: return object.count > 0;
    case Kind::Thread: return object.finished;
    }
    return false;
}

// Takes a signalled object for the waiting thread; true when it was an abandoned mutex.
bool Take(Object& object, DWORD thread)
{
    switch (object.kind) {
    case Kind::Event:
        if (!object.manualReset) object.signalled = false;
        return false;
    case Kind::Mutex: {
        object.owner = thread;
        ++object.recursion;
        bool abandoned = object.abandoned;
        object.abandoned = false;
        return abandoned;
    }
    case Kind::Semaphore: --object.count; return false;
    case Kind::Thread: return false;
    }
    return false;
}

// Mutexes the ending thread still owns are abandoned: the next wait on each takes it and
// says so. Called as a thread's last act.
void AbandonMutexesOf(DWORD thread)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    bool any = false;
    for (auto& entry : State().handles) {
        Object& object = *entry.second;
        if (object.kind == Kind::Mutex && object.owner == thread) {
            object.owner = 0;
            object.recursion = 0;
            object.abandoned = true;
            any = true;
        }
    }
    if (any) State().changed.notify_all();
}

// Abandons what a thread that ends owns, whether it was made by CreateThread or not.
struct MutexOwner {
    ~MutexOwner()
    {
        if (t_threadId) AbandonMutexesOf(t_threadId);
    }
};
thread_local MutexOwner t_mutexOwner;

DWORD Wait(DWORD count, const HANDLE* handles, bool all, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    if (!handles) {
        SetLastError(ERROR_NOACCESS);
        return WAIT_FAILED;
    }
    DWORD thread = CurrentThreadId();
    (void)&t_mutexOwner;  // made now, so it runs when this thread ends
    std::unique_lock<std::mutex> lock(State().mutex);
    std::vector<std::shared_ptr<Object>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        HANDLE handle = handles[i];
        if (handle == kCurrentThread && t_thread) {
            objects.push_back(t_thread);
            continue;
        }
        auto it = State().handles.find(reinterpret_cast<uintptr_t>(handle));
        if (it == State().handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(it->second);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (all) {
            bool ready = std::all_of(objects.begin(), objects.end(), [&](const auto& object) {
                return IsSignalled(*object, thread);
            });
            if (ready) {
                // An object named twice is taken once.
                bool abandoned = false;
                for (DWORD i = 0; i < count; ++i)
                    if (std::find(objects.begin(), objects.begin() + i, objects[i]) ==
                        objects.begin() + i)
                        abandoned |= Take(*objects[i], thread);
                State().changed.notify_all();
                return abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < count; ++i) {
                if (!IsSignalled(*objects[i], thread)) continue;
                bool abandoned = Take(*objects[i], thread);
                return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            }
        }
        if (milliseconds == 0) return WAIT_TIMEOUT;
        if (milliseconds == INFINITE) {
            State().changed.wait(lock);
        } else if (State().changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last look: the state may have changed as the time ran out.
            milliseconds = 0;
        }
    }
}

// A thread's end: what it still owns is abandoned, then its handle is signalled.
void Finish(DWORD exitCode)
{
    if (t_threadId) AbandonMutexesOf(t_threadId);
    std::shared_ptr<Object> self = std::move(t_thread);
    if (!self) return;
    std::lock_guard<std::mutex> lock(State().mutex);
    self->exitCode = exitCode;
    self->finished = true;
    State().changed.notify_all();
}

void* RunThread(void* argument)
{
    std::shared_ptr<Object> self(*static_cast<std::shared_ptr<Object>*>(argument));
    delete static_cast<std::shared_ptr<Object>*>(argument);
    t_threadId = self->threadId;
    t_thread = self;
    DWORD exitCode = self->start(self->parameter);
    Finish(exitCode);
    return nullptr;
}

// Starts the thread of a thread object; false (the object finished, with the last error set)
// when the system makes no thread. Caller holds the lock.
bool Launch(const std::shared_ptr<Object>& object)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (object->stackSize) {
        // Windows rounds a stack up to its page granularity; the system asks for a minimum.
        size_t size = std::max<size_t>(object->stackSize, static_cast<size_t>(PTHREAD_STACK_MIN));
        size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size = (size + page - 1) / page * page;
        pthread_attr_setstacksize(&attributes, size);
    }
    auto* argument = new std::shared_ptr<Object>(object);
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, &RunThread, argument);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete argument;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    object->started = true;
    return true;
}

}  // namespace

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* made = nullptr;
    HANDLE handle = CreateObject(Kind::Event, name, &made);
    if (made) {
        made->manualReset = manualReset != FALSE;
        made->signalled = initialState != FALSE;
    }
    return handle;
}

HANDLE WINAPI OpenEventA(DWORD, BOOL, LPCSTR name) { return OpenObject(Kind::Event, name); }

BOOL WINAPI SetEvent(HANDLE event)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(event, Kind::Event);
    if (!object) return FALSE;
    object->signalled = true;
    State().changed.notify_all();
    return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE event)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(event, Kind::Event);
    if (!object) return FALSE;
    object->signalled = false;
    return TRUE;
}

// Documented as unreliable on Windows: a waiter that is not waiting at the very moment misses
// the pulse. Here the pulse reaches the waiters the system wakes before the event is reset.
BOOL WINAPI PulseEvent(HANDLE event)
{
    std::unique_lock<std::mutex> lock(State().mutex);
    Object* object = Lookup(event, Kind::Event);
    if (!object) return FALSE;
    object->signalled = true;
    State().changed.notify_all();
    lock.unlock();
    sched_yield();
    lock.lock();
    if ((object = Lookup(event, Kind::Event))) object->signalled = false;
    return TRUE;
}

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    DWORD thread = CurrentThreadId();
    (void)&t_mutexOwner;
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* made = nullptr;
    HANDLE handle = CreateObject(Kind::Mutex, name, &made);
    if (made && initialOwner) {
        made->owner = thread;
        made->recursion = 1;
    }
    return handle;
}

HANDLE WINAPI OpenMutexA(DWORD, BOOL, LPCSTR name) { return OpenObject(Kind::Mutex, name); }

BOOL WINAPI ReleaseMutex(HANDLE mutex)
{
    DWORD thread = CurrentThreadId();
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(mutex, Kind::Mutex);
    if (!object) return FALSE;
    if (object->owner != thread) return Fail(ERROR_NOT_OWNER);
    if (--object->recursion == 0) {
        object->owner = 0;
        State().changed.notify_all();
    }
    return TRUE;
}

HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount,
                               LPCSTR name)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* made = nullptr;
    HANDLE handle = CreateObject(Kind::Semaphore, name, &made);
    if (made) {
        made->count = initialCount;
        made->maximum = maximumCount;
    }
    return handle;
}

BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, PLONG previousCount)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(semaphore, Kind::Semaphore);
    if (!object) return FALSE;
    // A negative count is refused as one too many; a count of zero changes nothing.
    if (releaseCount < 0 || releaseCount > object->maximum - object->count)
        return Fail(ERROR_TOO_MANY_POSTS);
    if (previousCount) *previousCount = object->count;
    object->count += releaseCount;
    State().changed.notify_all();
    return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    return Wait(1, &object, false, milliseconds);
}

DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll,
                                    DWORD milliseconds)
{
    return Wait(count, objects, waitAll != FALSE, milliseconds);
}

// Within this process only: a second handle to the same object.
BOOL WINAPI DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess,
                            HANDLE* target, DWORD, BOOL, DWORD options)
{
    if (sourceProcess != kCurrentProcess || targetProcess != kCurrentProcess)
        return Fail(ERROR_INVALID_HANDLE);
    std::lock_guard<std::mutex> lock(State().mutex);
    std::shared_ptr<Object> object;
    if (source == kCurrentThread && t_thread) {
        object = t_thread;
    } else {
        auto it = State().handles.find(reinterpret_cast<uintptr_t>(source));
        if (it == State().handles.end()) return Fail(ERROR_INVALID_HANDLE);
        object = it->second;
        if (options & DUPLICATE_CLOSE_SOURCE) State().handles.erase(it);
    }
    if (!target) return Fail(ERROR_INVALID_PARAMETER);
    *target = AddHandle(std::move(object));
    return TRUE;
}

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD threadId)
{
    long armed = 0;
    if (platform_common::hooks::ShouldFail("CreateThread", &armed)) {
        SetLastError(static_cast<DWORD>(armed));
        return nullptr;
    }
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<Object>();
    object->kind = Kind::Thread;
    object->threadId = State().nextThreadId.fetch_add(4);
    object->start = start;
    object->parameter = parameter;
    object->stackSize = (flags & STACK_SIZE_PARAM_IS_A_RESERVATION) || stackSize ? stackSize : 0;
    object->suspended = (flags & CREATE_SUSPENDED) ? 1 : 0;
    std::lock_guard<std::mutex> lock(State().mutex);
    if (!object->suspended && !Launch(object)) return nullptr;
    if (threadId) *threadId = object->threadId;
    return AddHandle(std::move(object));
}

// A thread made suspended starts once its count falls to zero. Only those threads can be
// suspended here: a running thread cannot be stopped from outside on this system.
DWORD WINAPI ResumeThread(HANDLE thread)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(thread, Kind::Thread);
    if (!object) return static_cast<DWORD>(-1);
    DWORD previous = object->suspended;
    if (previous == 0) return 0;
    if (--object->suspended == 0 && !object->started) {
        auto it = State().handles.find(reinterpret_cast<uintptr_t>(thread));
        if (!Launch(it->second)) {
            object->suspended = previous;
            return static_cast<DWORD>(-1);
        }
    }
    return previous;
}

void WINAPI ExitThread(DWORD exitCode)
{
    Finish(exitCode);
    pthread_exit(nullptr);
}

BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(thread, Kind::Thread);
    if (!object) return FALSE;
    if (!exitCode) return Fail(ERROR_NOACCESS);
    *exitCode = object->exitCode;
    return TRUE;
}

DWORD WINAPI GetThreadId(HANDLE thread)
{
    if (thread == kCurrentThread) return CurrentThreadId();
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(thread, Kind::Thread);
    return object ? object->threadId : 0;
}

// The priority is kept and reported; the system's scheduler is not asked to change it.
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority)
{
    const int valid[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                         THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                         THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                         THREAD_PRIORITY_TIME_CRITICAL};
    if (std::find(std::begin(valid), std::end(valid), priority) == std::end(valid))
        return Fail(ERROR_INVALID_PARAMETER);
    if (thread == kCurrentThread && !t_thread) return TRUE;
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(thread, Kind::Thread);
    if (!object) return FALSE;
    object->priority = priority;
    return TRUE;
}

int WINAPI GetThreadPriority(HANDLE thread)
{
    if (thread == kCurrentThread && !t_thread) return THREAD_PRIORITY_NORMAL;
    std::lock_guard<std::mutex> lock(State().mutex);
    Object* object = Lookup(thread, Kind::Thread);
    return object ? object->priority : THREAD_PRIORITY_ERROR_RETURN;
}

HANDLE WINAPI GetCurrentThread(void) { return kCurrentThread; }

DWORD WINAPI GetCurrentThreadId(void) { return CurrentThreadId(); }

HANDLE WINAPI GetCurrentProcess(void) { return kCurrentProcess; }

DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

BOOL WINAPI SwitchToThread(void) { return sched_yield() == 0; }

namespace platform_kernel32::event {

HANDLE Create(bool manualReset, bool signalled)
{
    return CreateEventA(nullptr, manualReset, signalled, nullptr);
}

bool Set(HANDLE event) { return SetEvent(event) != FALSE; }

bool Reset(HANDLE event) { return ResetEvent(event) != FALSE; }

Wait WaitFor(HANDLE event, DWORD ms)
{
    if (!IsEvent(event)) return Wait::failed;
    switch (WaitForSingleObject(event, ms)) {
    case WAIT_OBJECT_0: return Wait::signalled;
    case WAIT_TIMEOUT: return Wait::timedOut;
    default: return Wait::failed;
    }
}

bool IsEvent(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().handles.find(reinterpret_cast<uintptr_t>(handle));
    return it != State().handles.end() && it->second->kind == Kind::Event;
}

}  // namespace platform_kernel32::event
