// kernel32's threads and waits: events, mutexes, semaphores and threads waited on alone and
// together, critical sections, the Interlocked calls and thread-local slots, with the errors
// of bad handles and bad arguments.
#include <windows.h>

#include "support/conformance.h"

#include <vector>

namespace {

// Closes the handles a test made, even when a check fails midway.
struct Handles {
    // Each handle in the list is owned here and closed once, at the end of the scope. A copy of
    // the struct would close them a second time, which is why Start takes it by reference.
    std::vector<HANDLE> list;
    // Returns the handle as it came, null included, so a test can wrap the creating call and still
    // check its result. Null is not listed, as there is nothing to close.
    HANDLE Keep(HANDLE handle)
    {
        if (handle) list.push_back(handle);
        return handle;
    }
    ~Handles()
    {
        // Closing a thread's handle does not end the thread. Tests that pass their locals to a
        // thread therefore wait for it before those locals go.
        for (HANDLE handle : list) CloseHandle(handle);
    }
};

// Used on the assumption that this process has no open handle of this value. The inner cast widens
// the number to pointer size first.
HANDLE const kBadHandle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x1234));

TEST(Events, AutoResetLetsOneWaitThroughManualResetStaysSignalled)
{
    // The second column is what a second wait gives after one SetEvent: the first wait uses up an
    // auto-reset event, but leaves a manual-reset one signalled.
    const struct {
        BOOL manual;
        DWORD second;
    } cases[] = {{FALSE, WAIT_TIMEOUT}, {TRUE, WAIT_OBJECT_0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manual ? "manual reset" : "auto reset");
        Handles handles;
        HANDLE event = handles.Keep(CreateEventA(nullptr, c.manual, FALSE, nullptr));
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "made unsignalled";
        // A timeout of 0 only looks at the state; 20 milliseconds makes the thread really wait and
        // then give up.
        EXPECT_EQ(WaitForSingleObject(event, 20), WAIT_TIMEOUT);
        EXPECT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.second);
        // Set and reset with no wait in between, so the timeout that follows comes from ResetEvent
        // and not from a wait that took the signal.
        EXPECT_TRUE(SetEvent(event));
        EXPECT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "reset";
        HANDLE signalled = handles.Keep(CreateEventA(nullptr, c.manual, TRUE, nullptr));
        EXPECT_EQ(WaitForSingleObject(signalled, 0), WAIT_OBJECT_0) << "made signalled";
    }
}

TEST(Events, NamedObjectsAreSharedByNameAndKind)
{
    Handles handles;
    // A value other than success, so that its clearing by the create call can be seen.
    SetLastError(0xdead);
    HANDLE first = handles.Keep(CreateEventA(nullptr, TRUE, FALSE, "conformance_sync_event"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "a new object clears the last error";
    // Asks for an auto-reset, signalled event, but the name exists, so both wishes are ignored and
    // the existing object is opened. The handle is valid; only the last error tells the caller
    // that nothing new was made.
    HANDLE second = handles.Keep(CreateEventA(nullptr, FALSE, TRUE, "conformance_sync_event"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_NE(first, second) << "a handle of its own";
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT) << "the existing state, not the new one";
    EXPECT_TRUE(SetEvent(second));
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0) << "one object";
    HANDLE opened = handles.Keep(OpenEventA(EVENT_ALL_ACCESS, FALSE, "conformance_sync_event"));
    EXPECT_NE(opened, nullptr);

    SetLastError(0);
    EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    // Events and mutexes share one set of names, so a name held by an event cannot be given to a
    // mutex. The event is still there because the handles kept above hold it open.
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "conformance_sync_event"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "conformance_sync_none"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Waits, BadHandlesAndCountsFailWithWindowsErrors)
{
    Handles handles;
    // Auto-reset and signalled from the start: a wait that took it by mistake would leave it
    // unsignalled, and the check after the loop would notice.
    HANDLE event = handles.Keep(CreateEventA(nullptr, FALSE, TRUE, nullptr));
    HANDLE mutex = handles.Keep(CreateMutexA(nullptr, FALSE, nullptr));
    // (A closed handle is no case here: Windows hands its value out again.)
    HANDLE withBad[2] = {event, kBadHandle};
    // The calls are kept as functions so that each runs inside the loop, just after the last error
    // is cleared. The lambdas capture nothing, as conversion to a plain function pointer demands,
    // and get their handles as arguments.
    const struct {
        const char* what;
        DWORD (*call)(HANDLE event, HANDLE* withBad);
        DWORD error;
    } cases[] = {
        {"a handle that never was",
         [](HANDLE, HANDLE*) { return WaitForSingleObject(kBadHandle, 0); }, ERROR_INVALID_HANDLE},
        {"null", [](HANDLE, HANDLE*) { return WaitForSingleObject(nullptr, 0); },
         ERROR_INVALID_HANDLE},
        {"one bad handle among good ones",
         [](HANDLE, HANDLE* withBad) { return WaitForMultipleObjects(2, withBad, FALSE, 0); },
         ERROR_INVALID_HANDLE},
        {"no handles",
         [](HANDLE event, HANDLE*) { return WaitForMultipleObjects(0, &event, FALSE, 0); },
         ERROR_INVALID_PARAMETER},
        {"more than MAXIMUM_WAIT_OBJECTS",
         [](HANDLE event, HANDLE*) {
             // Only one handle stands behind the pointer, so the count has to be refused before
             // the array is read.
             return WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, &event, FALSE, 0);
         },
         ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(c.call(event, withBad), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0) << "a failed wait took nothing";

    // These calls run while the table is filled, so only their results can be checked in the loop.
    // The error code is checked after it, for one of them.
    const struct {
        const char* what;
        BOOL result;
    } calls[] = {
        {"SetEvent(null)", SetEvent(nullptr)},
        {"SetEvent of a mutex", SetEvent(mutex)},
        {"ResetEvent of a bad handle", ResetEvent(kBadHandle)},
        {"ReleaseMutex of an event", ReleaseMutex(event)},
        {"ReleaseSemaphore of an event", ReleaseSemaphore(event, 1, nullptr)},
        {"CloseHandle of a bad handle", CloseHandle(kBadHandle)},
        {"CloseHandle(null)", CloseHandle(nullptr)},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.result);
    }
    SetLastError(0);
    EXPECT_FALSE(SetEvent(mutex));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(Waits, SeveralObjectsAnyGivesTheFirstSignalledAllWaitsForEvery)
{
    Handles handles;
    HANDLE events[3];
    // Auto-reset events, so a successful wait also takes the signal, and the next wait shows what
    // is left.
    for (HANDLE& event : events) event = handles.Keep(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 20), WAIT_TIMEOUT);
    // Set in the opposite order to the array, to show that the position in the array decides and
    // not which was signalled first.
    SetEvent(events[2]);
    SetEvent(events[1]);
    // Only event 1 is taken; event 2 keeps its signal for the next wait.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1) << "the lowest index";
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT) << "each taken once";

    // Event 1 stays unsignalled, so the wait for all has to fail without using up the other two.
    SetEvent(events[0]);
    SetEvent(events[2]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_TIMEOUT) << "one is not signalled";
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0)
        << "a wait for all that times out takes none";
    // The single wait above took event 0, while event 2 is still signalled from before. Setting 0
    // and 1 therefore makes all three ready.
    SetEvent(events[0]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT) << "all were taken";

    // A semaphore with one count among the objects: a wait for all takes one count.
    HANDLE semaphore = handles.Keep(CreateSemaphoreA(nullptr, 2, 2, nullptr));
    HANDLE mixed[2] = {semaphore, events[0]};
    SetEvent(events[0]);
    // The semaphore starts at 2, and this wait lowers it by one and resets the event. The two
    // waits after it find the remaining count and then nothing.
    EXPECT_EQ(WaitForMultipleObjects(2, mixed, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0) << "one count was left";
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
}

// Runs a function on a thread of its own; the thread's handle is closed at the end.
HANDLE Start(Handles& handles, LPTHREAD_START_ROUTINE function, void* parameter, DWORD flags = 0,
             DWORD* id = nullptr)
{
    HANDLE thread = CreateThread(nullptr, 0, function, parameter, flags, id);
    // Not fatal, so a failed creation is reported but null still goes back to the caller; Keep
    // leaves it off the list.
    EXPECT_NE(thread, nullptr);
    return handles.Keep(thread);
}

// Lives on the test's stack and is reached by the thread through a pointer, so the test must wait
// for the thread before it returns.
struct TwoEvents {
    HANDLE events[2];
};

DWORD WINAPI SetSecondLater(void* parameter)
{
    // Gives the main thread time to be blocked in its wait, so that the set has to wake it rather
    // than be found already done.
    Sleep(20);
    return SetEvent(static_cast<TwoEvents*>(parameter)->events[1]) ? 0 : 1;
}

TEST(Waits, ASetFromAnotherThreadWakesAWaitForAll)
{
    Handles handles;
    TwoEvents shared{};
    for (HANDLE& event : shared.events)
        event = handles.Keep(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // One event is ready beforehand, so the wait for all hangs on the one the thread sets. As that
    // wait has no time limit, a lost wake-up would show as a hang and not as a failed check.
    SetEvent(shared.events[0]);
    HANDLE thread = Start(handles, &SetSecondLater, &shared);
    EXPECT_EQ(WaitForMultipleObjects(2, shared.events, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
}

// The test fills in the event before the thread starts. The thread writes the other two fields,
// and the test reads them only after the wait for its end, so they need no lock.
struct Started {
    HANDLE go;
    DWORD seenId;
    void* parameter;
};

DWORD WINAPI NoteAndWait(void* parameter)
{
    auto* shared = static_cast<Started*>(parameter);
    shared->parameter = parameter;
    shared->seenId = GetCurrentThreadId();
    // Holds the thread alive until the test allows it to end, so the checks of a running thread do
    // not depend on timing.
    WaitForSingleObject(shared->go, INFINITE);
    return 42;
}

DWORD WINAPI ExitWithSeven(void*)
{
    // ExitThread does not return, so the 0 below is not the exit code; it satisfies the function's
    // return type.
    ExitThread(7);
    return 0;
}

TEST(Threads, RunWithTheirParameterAndEndWithTheirExitCode)
{
    Handles handles;
    Started shared{handles.Keep(CreateEventA(nullptr, TRUE, FALSE, nullptr)), 0, nullptr};
    DWORD id = 0;
    HANDLE thread = Start(handles, &NoteAndWait, &shared, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // The thread cannot have ended, as it needs an event that is not yet set. STILL_ACTIVE is an
    // ordinary number, 259, so a thread returning that value would look as if it were running.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT) << "a running thread is unsignalled";
    SetEvent(shared.go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // Unlike an auto-reset event, an ended thread is not used up by a wait, so any number of waits
    // succeed.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(shared.parameter, &shared);
    EXPECT_EQ(shared.seenId, id) << "GetCurrentThreadId inside is the id CreateThread gave";
    EXPECT_EQ(GetThreadId(thread), id);

    HANDLE exits = Start(handles, &ExitWithSeven, nullptr);
    EXPECT_EQ(WaitForSingleObject(exits, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(exits, &code));
    EXPECT_EQ(code, 7u) << "ExitThread's code";

    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(kBadHandle, &code));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    SetLastError(0);
    // ResumeThread returns the earlier suspend count, so 0 is a valid answer and failure is -1,
    // compared here as a DWORD.
    EXPECT_EQ(ResumeThread(kBadHandle), DWORD(-1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

DWORD WINAPI Increment(void* parameter)
{
    InterlockedIncrement(static_cast<LONG*>(parameter));
    return 5;
}

TEST(Threads, ASuspendedThreadStartsWhenResumed)
{
    Handles handles;
    LONG ran = 0;
    HANDLE thread = Start(handles, &Increment, &ran, CREATE_SUSPENDED);
    // Leaves time for a thread that wrongly started at once to run and raise the counter.
    EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
    // An atomic read: it writes 0 only where 0 already stands, so the value does not change.
    EXPECT_EQ(InterlockedCompareExchange(&ran, 0, 0), 0) << "not started";
    // The count goes from 1 to 0, and at 0 the thread starts.
    EXPECT_EQ(ResumeThread(thread), 1u) << "the count before";
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(ran, 1);
    // The thread has ended by now, but its open handle is still valid, so this gives a count of 0
    // and not the failure value.
    EXPECT_EQ(ResumeThread(thread), 0u) << "not suspended";
}

// Tries to take the mutex and to release it: the wait's result, and the release's error above.
DWORD WINAPI TryTake(void* parameter)
{
    HANDLE mutex = *static_cast<HANDLE*>(parameter);
    DWORD result = WaitForSingleObject(mutex, 0);
    // Gives back what the wait took, so that the release below is always one by a thread that does
    // not own the mutex.
    if (result == WAIT_OBJECT_0) ReleaseMutex(mutex);
    SetLastError(0);
    BOOL released = ReleaseMutex(mutex);
    // Two answers in one exit code: the wait's result in the low half, the error in the high half.
    // A timeout, 0x102, with ERROR_NOT_OWNER, 0x120, gives 0x01200102. 0xFFFF marks a release that
    // should have failed; its high half is 0, so both checks in the test would fail.
    return released ? 0xFFFF : result | (GetLastError() << 16);
}

DWORD WINAPI TakeAndEnd(void* parameter)
{
    // Ends without releasing the mutex, which is what abandons it. The exit code is the wait's
    // result, so the test can confirm that the mutex was really taken.
    return WaitForSingleObject(*static_cast<HANDLE*>(parameter), 0);
}

TEST(Mutexes, OwnedRecursivelyByOneThreadAndAbandonedWhenItEnds)
{
    Handles handles;
    // Created as owned, so the count is already 1, and the wait below raises it to 2. The two
    // releases further down bring it to 1 and then to 0, and a third is refused.
    HANDLE mutex = handles.Keep(CreateMutexA(nullptr, TRUE, nullptr));
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "its owner takes it again";
    LPTHREAD_START_ROUTINE tryTake = &TryTake;
    DWORD code = 0;
    // The attempt needs a thread of its own, since the owner's wait would simply succeed.
    HANDLE other = Start(handles, tryTake, &mutex);
    WaitForSingleObject(other, INFINITE);
    GetExitCodeThread(other, &code);
    EXPECT_EQ(code & 0xFFFF, WAIT_TIMEOUT) << "another thread's mutex";
    EXPECT_EQ(code >> 16, DWORD(ERROR_NOT_OWNER)) << "nor can it release it";

    EXPECT_TRUE(ReleaseMutex(mutex));
    other = Start(handles, tryTake, &mutex);
    WaitForSingleObject(other, INFINITE);
    GetExitCodeThread(other, &code);
    EXPECT_EQ(code & 0xFFFF, WAIT_TIMEOUT) << "still held once";
    EXPECT_TRUE(ReleaseMutex(mutex));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mutex)) << "released as often as taken";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_OWNER));

    // A thread that ends holding it abandons it: the next wait takes it and says so.
    HANDLE holder = Start(handles, &TakeAndEnd, &mutex);
    WaitForSingleObject(holder, INFINITE);
    GetExitCodeThread(holder, &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
    HANDLE event = handles.Keep(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    // The unsignalled event in front puts the mutex at index 1, so the result must combine the
    // abandoned code with the index: 0x80 + 1.
    HANDLE both[2] = {event, mutex};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_ABANDONED_0 + 1);
    // The wait above already made this thread the owner, so this one raises its count to 2; hence
    // the two releases at the end.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "abandoned once only";
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(Semaphores, CountDownOnWaitsAndUpOnReleasesWithinTheirMaximum)
{
    // An initial count above the maximum, a maximum of 0, and a negative initial count.
    const struct {
        LONG initial, maximum;
    } refused[] = {{2, 1}, {0, 0}, {-1, 2}};
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::Message() << r.initial << " of " << r.maximum);
        SetLastError(0);
        EXPECT_EQ(CreateSemaphoreA(nullptr, r.initial, r.maximum, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    Handles handles;
    // The count from here on: 1, taken to 0, released by 2 to 2. A further 2 would make 4, over
    // the maximum of 3, so it is refused whole and the count stays 2. Releasing 1 then reaches 3,
    // and exactly three waits succeed.
    HANDLE semaphore = handles.Keep(CreateSemaphoreA(nullptr, 1, 3, nullptr));
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 0);
    // A value no count here can have, so a write by the failing call would show.
    previous = 77;
    SetLastError(0);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous)) << "past its maximum";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(previous, 77) << "untouched on failure";
    SetLastError(0);
    // A negative release cannot be used to lower the count; it fails with the same error as one
    // that goes too far.
    EXPECT_FALSE(ReleaseSemaphore(semaphore, -1, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TOO_MANY_POSTS));
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
}

// Threads that add under a critical section and with InterlockedIncrement lose no update.
struct Counting {
    CRITICAL_SECTION section;
    // Guarded by the section alone: a plain increment is a read and a write, and two threads doing
    // it at once could lose one.
    long plain = 0;
    LONG interlocked = 0;
    // Enough rounds for the threads to overlap, where a missing lock would be likely to show in
    // the totals.
    static constexpr int kRounds = 20000;
};

DWORD WINAPI Count(void* parameter)
{
    auto* counting = static_cast<Counting*>(parameter);
    for (int i = 0; i < Counting::kRounds; ++i) {
        EnterCriticalSection(&counting->section);
        // Each entry needs its own leave. With one too few the section would stay held, and the
        // other threads would wait for ever.
        EnterCriticalSection(&counting->section);  // recursive
        ++counting->plain;
        LeaveCriticalSection(&counting->section);
        LeaveCriticalSection(&counting->section);
        // Outside the section on purpose, so this total depends on the atomic call and not on the
        // lock.
        InterlockedIncrement(&counting->interlocked);
    }
    return 0;
}

// The exit code is 1 when the section is refused and 0 when it was entered and left again. It has
// to run on another thread, as the holder would get in.
DWORD WINAPI TryEnter(void* parameter)
{
    auto* section = static_cast<CRITICAL_SECTION*>(parameter);
    if (!TryEnterCriticalSection(section)) return 1;
    LeaveCriticalSection(section);
    return 0;
}

TEST(CriticalSections, ThreadsTakeTurnsAndLoseNoUpdate)
{
    Counting counting;
    // Must come before the threads start, since they enter the section at once.
    InitializeCriticalSection(&counting.section);
    Handles handles;
    HANDLE threads[4];
    for (HANDLE& thread : threads) thread = Start(handles, &Count, &counting);
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, INFINITE), WAIT_OBJECT_0);
    // Four threads of 20000 rounds make 80000. Reading without the lock is correct here because
    // all four have ended.
    EXPECT_EQ(counting.plain, 4L * Counting::kRounds);
    EXPECT_EQ(counting.interlocked, 4 * Counting::kRounds);

    EnterCriticalSection(&counting.section);
    // This entry counts as a second level, so two leaves follow.
    EXPECT_TRUE(TryEnterCriticalSection(&counting.section)) << "its holder enters again";
    HANDLE other = Start(handles, &TryEnter, &counting.section);
    WaitForSingleObject(other, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(other, &code);
    EXPECT_EQ(code, 1u) << "another thread cannot enter while it is held";
    LeaveCriticalSection(&counting.section);
    LeaveCriticalSection(&counting.section);
    // Deleted only when it is no longer held and the last thread using it has ended.
    DeleteCriticalSection(&counting.section);
}

TEST(Interlocked, EachCallGivesTheValueWindowsDocuments)
{
    LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6) << "the new value";
    EXPECT_EQ(InterlockedDecrement(&value), 5) << "the new value";
    EXPECT_EQ(InterlockedExchange(&value, 9), 5) << "the old value";
    // Adding a negative number is how to subtract: 9 becomes 5, while the call returns the 9.
    EXPECT_EQ(InterlockedExchangeAdd(&value, -4), 9) << "the old value";
    EXPECT_EQ(value, 5);
    // The new value comes before the one to compare with. The target holds 5, not 4, so it stays;
    // the result is the old value either way, and comparing it with the third argument tells
    // whether the exchange happened.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 4), 5) << "no match: unchanged";
    EXPECT_EQ(value, 5);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 5), 5) << "match: exchanged";
    EXPECT_EQ(value, 1);
    LONG wrap = 0x7FFFFFFF;
    EXPECT_EQ(InterlockedIncrement(&wrap), LONG(0x80000000u)) << "wraps";

    int a = 0, b = 0;
    // The pointer forms follow the same rules: the first call puts &b in place of &a, the second
    // expects &a, finds &b and changes nothing, and the third matches and stores null.
    PVOID pointer = &a;
    EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &a), &b);
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, nullptr, &b), &b);
    EXPECT_EQ(pointer, nullptr);
}

// Carries the slot number to the thread and what the thread read back to the test.
struct SlotSeen {
    DWORD slot;
    void* seen;
};

DWORD WINAPI ReadSlot(void* parameter)
{
    auto* shared = static_cast<SlotSeen*>(parameter);
    // Read before the thread stores anything, so this is the slot's initial value for a new
    // thread. The store after it gives the test something to check against: its own value must
    // survive.
    shared->seen = TlsGetValue(shared->slot);
    TlsSetValue(shared->slot, parameter);
    return 0;
}

TEST(ThreadLocalSlots, EachThreadSeesItsOwnValueAndANewSlotIsZero)
{
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    // A slot may properly hold null, so the last error is what separates that from a failure. An
    // old code left standing after a successful read would make an empty slot look like an error.
    SetLastError(5);
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "success clears the last error";
    int mine = 0;
    EXPECT_TRUE(TlsSetValue(slot, &mine));
    Handles handles;
    // The result field starts as the main thread's own value, so the null found later must have
    // been written by the thread.
    SlotSeen shared{slot, &mine};
    HANDLE thread = Start(handles, &ReadSlot, &shared);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(shared.seen, nullptr) << "another thread's slot starts empty";
    EXPECT_EQ(TlsGetValue(slot), &mine) << "untouched by the other thread";
    EXPECT_TRUE(TlsFree(slot));

    // The index may or may not be the one just freed. If it is, the value stored before must not
    // show through.
    DWORD again = TlsAlloc();
    ASSERT_NE(again, TLS_OUT_OF_INDEXES);
    EXPECT_EQ(TlsGetValue(again), nullptr) << "a slot allocated anew reads zero";
    EXPECT_TRUE(TlsFree(again));

    const struct {
        const char* what;
        BOOL result;
    } refused[] = {
        {"TlsSetValue past the slots", TlsSetValue(5000, nullptr)},
        {"TlsFree past the slots", TlsFree(5000)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(r.result);
    }
    SetLastError(0);
    EXPECT_EQ(TlsGetValue(5000), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
