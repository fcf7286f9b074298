// kernel32's event objects through their internal interface: auto-reset and manual-reset,
// timeouts, a set from another thread waking a waiter, and handles closed by CloseHandle.
#include <windows.h>

#include "kernel32/kernel32_event.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform_kernel32::event::Wait;
namespace event = platform_kernel32::event;

TEST(KernelEvent, AutoResetLetsOneWaitThroughAndManualResetStaysSignalled)
{
    // The two kinds differ only in the second wait after one Set: an auto-reset event is used up
    // by the first wait, so the second times out, while a manual-reset event satisfies both.
    const struct {
        bool manual;
        Wait second;
    } cases[] = {{false, Wait::timedOut}, {true, Wait::signalled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manual ? "manual reset" : "auto reset");
        HANDLE handle = event::Create(c.manual, false);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(event::WaitFor(handle, 0), Wait::timedOut) << "made unsignalled";
        EXPECT_TRUE(event::Set(handle));
        EXPECT_EQ(event::WaitFor(handle, 0), Wait::signalled);
        EXPECT_EQ(event::WaitFor(handle, 0), c.second);
        // In the auto-reset case the signal is already spent, so Reset must succeed with nothing
        // to clear.
        EXPECT_TRUE(event::Reset(handle));
        EXPECT_EQ(event::WaitFor(handle, 10), Wait::timedOut);
        EXPECT_TRUE(CloseHandle(handle));
    }
    HANDLE signalled = event::Create(false, true);
    EXPECT_EQ(event::WaitFor(signalled, 0), Wait::signalled) << "made signalled";
    EXPECT_TRUE(CloseHandle(signalled));
}

TEST(KernelEvent, ASetFromAnotherThreadWakesTheWaiter)
{
    // Setter and waiter may run in either order: a Set that comes first leaves the event signalled
    // until the wait takes it.
    HANDLE handle = event::Create(false, false);
    std::thread setter([handle] { event::Set(handle); });
    EXPECT_EQ(event::WaitFor(handle, 0xFFFFFFFFu), Wait::signalled);
    // The wait can return while the setter is still inside Set, so the join must precede the
    // close.
    setter.join();
    EXPECT_TRUE(CloseHandle(handle));
}

TEST(KernelEvent, AClosedHandleIsNoEvent)
{
    // Made signalled, so a wait that still reached the closed event would return signalled instead
    // of failed.
    HANDLE handle = event::Create(true, true);
    EXPECT_TRUE(event::IsEvent(handle));
    EXPECT_TRUE(CloseHandle(handle));
    EXPECT_FALSE(event::IsEvent(handle));
    EXPECT_FALSE(event::Set(handle));
    EXPECT_FALSE(event::Reset(handle));
    EXPECT_EQ(event::WaitFor(handle, 0), Wait::failed);
    EXPECT_FALSE(CloseHandle(handle)) << "closed once only";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(event::WaitFor(nullptr, 0), Wait::failed);

    // Left open so that Reset alone has to invalidate it.
    HANDLE other = event::Create(false, false);
    platform_testing::Reset();
    EXPECT_FALSE(event::IsEvent(other)) << "a reset closes every event";
}

}  // namespace
