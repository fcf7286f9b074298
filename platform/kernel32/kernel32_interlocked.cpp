// Critical sections over recursive POSIX mutexes, the Interlocked calls over the compiler's
// atomics, and thread-local storage slots.
#include <windows.h>

#include "common/state.h"

#include <array>
#include <atomic>
#include <mutex>
#include <pthread.h>

namespace {

pthread_mutex_t* LockOf(LPCRITICAL_SECTION section)
{
    return static_cast<pthread_mutex_t*>(section->LockSemaphore);
}

// The section's fields say who holds it, as on Windows; only the holder writes them.
void NoteEntered(LPCRITICAL_SECTION section)
{
    section->OwningThread = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
    ++section->RecursionCount;
    __atomic_add_fetch(&section->LockCount, 1, __ATOMIC_RELAXED);
}

}  // namespace

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    InitializeCriticalSectionAndSpinCount(section, 0);
}

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount)
{
    auto* lock = new pthread_mutex_t;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(lock, &attributes);
    pthread_mutexattr_destroy(&attributes);
    section->DebugInfo = nullptr;
    section->LockCount = -1;
    section->RecursionCount = 0;
    section->OwningThread = nullptr;
    section->LockSemaphore = lock;
    section->SpinCount = spinCount;
    return TRUE;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_lock(LockOf(section));
    NoteEntered(section);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    if (pthread_mutex_trylock(LockOf(section)) != 0) return FALSE;
    NoteEntered(section);
    return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    // Leaving a section this thread does not hold is a fault of the program's (Windows leaves
    // the section broken); the mutex refuses it and the section stays as it was.
    if (section->RecursionCount <= 0 ||
        section->OwningThread !=
            reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId())))
        return;
    if (--section->RecursionCount == 0) section->OwningThread = nullptr;
    __atomic_sub_fetch(&section->LockCount, 1, __ATOMIC_RELAXED);
    pthread_mutex_unlock(LockOf(section));
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_t* lock = LockOf(section);
    if (!lock) return;
    pthread_mutex_destroy(lock);
    delete lock;
    section->LockSemaphore = nullptr;
    section->OwningThread = nullptr;
    section->RecursionCount = 0;
    section->LockCount = -1;
}

LONG WINAPI InterlockedIncrement(LONG volatile* addend)
{
    return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedDecrement(LONG volatile* addend)
{
    return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedExchangeAdd(LONG volatile* addend, LONG value)
{
    return __atomic_fetch_add(addend, value, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand)
{
    __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

PVOID WINAPI InterlockedExchangePointer(PVOID volatile* target, PVOID value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* destination, PVOID exchange,
                                               PVOID comparand)
{
    __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

// Thread-local storage: Windows' 64 slots and its 1024 more. Each allocation of a slot is a
// new generation of it, so a slot reads as zero in every thread after TlsAlloc, as documented,
// without visiting the threads.
namespace {

constexpr DWORD kTlsSlots = 1088;

struct Slot {
    uint32_t generation = 0;
    LPVOID value = nullptr;
};

struct TlsSlots {
    std::mutex mutex;
    std::array<bool, kTlsSlots> used{};
    std::array<std::atomic<uint32_t>, kTlsSlots> generation{};
};

TlsSlots& Slots() { return platform_common::KeptState<TlsSlots>(); }

thread_local std::array<Slot, kTlsSlots> t_slots;

bool InUse(DWORD index)
{
    if (index >= kTlsSlots) return false;
    std::lock_guard<std::mutex> lock(Slots().mutex);
    return Slots().used[index];
}

}  // namespace

DWORD WINAPI TlsAlloc(void)
{
    std::lock_guard<std::mutex> lock(Slots().mutex);
    for (DWORD i = 0; i < kTlsSlots; ++i) {
        if (Slots().used[i]) continue;
        Slots().used[i] = true;
        Slots().generation[i].fetch_add(1);
        return i;
    }
    SetLastError(ERROR_NO_MORE_ITEMS);
    return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD index)
{
    std::lock_guard<std::mutex> lock(Slots().mutex);
    if (index >= kTlsSlots || !Slots().used[index]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Slots().used[index] = false;
    return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index)
{
    if (index >= kTlsSlots) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Success clears the last error, so a stored zero can be told from a failure.
    SetLastError(ERROR_SUCCESS);
    Slot& slot = t_slots[index];
    return slot.generation == Slots().generation[index].load() ? slot.value : nullptr;
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value)
{
    if (!InUse(index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    t_slots[index] = Slot{Slots().generation[index].load(), value};
    return TRUE;
}
