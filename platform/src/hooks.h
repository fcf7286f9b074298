// Fault injection shared by the platform's libraries: each operation asks here whether its
// call is one a test armed to fail.
#ifndef PLATFORM_SRC_HOOKS_H
#define PLATFORM_SRC_HOOKS_H

namespace platform_hooks {

// True when the call of `name` must fail; `result` then holds the armed result.
bool ShouldFail(const char* name, long* result);
void ClearFailures();

// Every Reset of the platform runs these, in the order registered.
void OnReset(void (*reset)());
void ResetAll();

}  // namespace platform_hooks

#endif
