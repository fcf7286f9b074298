// Event objects of kernel32, for the rooms that signal them (DirectSound's notifications): a
// handle from kernel32's handle values, set, reset and waited on from any thread, closed by
// CloseHandle.
#ifndef PLATFORM_KERNEL32_KERNEL32_EVENT_H
#define PLATFORM_KERNEL32_KERNEL32_EVENT_H

#include <windows.h>

namespace platform_kernel32::event {

// A new event, manual-reset or auto-reset, signalled or not; null when none can be made.
HANDLE Create(bool manualReset, bool signalled);

// Signal and unsignal; false when the handle is no open event. An auto-reset event lets one
// waiter through and is unsignalled again.
bool Set(HANDLE event);
bool Reset(HANDLE event);

enum class Wait { signalled, timedOut, failed };
// Waits until the event is signalled or `ms` milliseconds have passed (0xFFFFFFFF: forever);
// `failed` when the handle is no open event. An event closed while it is waited on keeps its
// waiters until they time out or another handle to it is set.
Wait WaitFor(HANDLE event, DWORD ms);

// Whether the handle is an open event.
bool IsEvent(HANDLE handle);

}  // namespace platform_kernel32::event

#endif
