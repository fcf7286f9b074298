// Fault injection shared by the platform's libraries: each operation asks here whether its
// call is one a test armed to fail.
#ifndef PLATFORM_COMMON_HOOKS_H
#define PLATFORM_COMMON_HOOKS_H

#include <windows.h>

namespace platform_common::hooks {

// True when the call of `name` must fail; `result` then holds the armed result.
bool ShouldFail(const char* name, long* result);
// The same for the calls that give an HRESULT.
inline bool Armed(const char* name, HRESULT* result)
{
    long armed = 0;
    if (!ShouldFail(name, &armed)) return false;
    *result = static_cast<HRESULT>(armed);
    return true;
}

// Every Reset of the platform runs these, in the order registered.
void OnReset(void (*reset)());
void ResetAll();

}  // namespace platform_common::hooks

#endif
