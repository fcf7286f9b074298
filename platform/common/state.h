// How a module of the platform keeps its state: in one struct, made on first use and never
// destroyed, so that a call from an atexit handler or a static destructor still finds it.
// (What a signal handler touches stays a lock-free atomic at namespace scope.)
#ifndef PLATFORM_COMMON_STATE_H
#define PLATFORM_COMMON_STATE_H

namespace platform_common {

// The one `State` of the calling module; each module passes a type of its own.
template <typename State>
State& KeptState()
{
    static State* const state = new State;
    return *state;
}

}  // namespace platform_common

#endif
