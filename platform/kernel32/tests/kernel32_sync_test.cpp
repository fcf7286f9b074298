// Threads and waits of the Linux platform beyond what the conformance suite can show on
// Windows, where these calls fault: a null array of handles and a thread without a function
// fail with an error instead; a closed handle stays invalid; an armed failure of CreateThread; a reset closes every handle of
// a waitable object while a thread that still runs keeps its own.
#include <windows.h>

#include "testing.h"

#include <gtest/gtest.h>

namespace {

TEST(SyncFaults, NullArgumentsFailInsteadOfFaulting)
{
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(1, nullptr, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOACCESS));
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    HANDLE thread = CreateThread(
        nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(thread, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOACCESS));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
}

// Handle values are never handed out twice here, so a closed handle stays invalid (Windows may
// give its value to a new object, which the conformance suite cannot rely on).
TEST(SyncFaults, AClosedHandleStaysInvalid)
{
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    HANDLE next = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_NE(next, event);
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(CloseHandle(next));
}

TEST(SyncFaults, AnArmedFailureOfCreateThreadStartsNothing)
{
    platform_testing::Reset();
    LONG ran = 0;
    platform_testing::FailCall("CreateThread", ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(0);
    EXPECT_EQ(CreateThread(
                  nullptr, 0,
                  [](void* ran) -> DWORD { return InterlockedIncrement(static_cast<LONG*>(ran)); },
                  &ran, 0, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    Sleep(20);
    EXPECT_EQ(InterlockedCompareExchange(&ran, 0, 0), 0);
}

TEST(SyncFaults, AResetClosesEveryHandleAndARunningThreadGoesOn)
{
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "sync_faults_go");
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    struct Shared {
        HANDLE go;
        LONG done;
    };
    static Shared shared;
    shared = Shared{go, 0};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            while (WaitForSingleObject(shared.go, 1) == WAIT_TIMEOUT) {}
            InterlockedExchange(&shared.done, 1);
            return 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    platform_testing::Reset();
    for (HANDLE handle : {go, mutex, thread}) {
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    }
    HANDLE again = CreateEventA(nullptr, TRUE, FALSE, "sync_faults_go");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "the name went with its handles";
    EXPECT_EQ(InterlockedCompareExchange(&shared.done, 0, 0), 0);
    CloseHandle(again);
    // The thread's wait fails from now on, which ends its loop.
    while (InterlockedCompareExchange(&shared.done, 0, 0) == 0) Sleep(1);
}

}  // namespace
