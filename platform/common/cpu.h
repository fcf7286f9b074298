// Which vector instructions the hand-written pixel loops use (the present's compare and scaler,
// DirectDraw's fills and keyed copies): decided once, from what the processor has and the cpu
// setting, so that every routine runs at the same level and any level can be forced.
#ifndef PLATFORM_COMMON_CPU_H
#define PLATFORM_COMMON_CPU_H

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace platform_common::cpu {

// Ordered: a level may use everything below it.
enum class Level { Plain, Sse2, Avx2 };

const char* Name(Level level);

// The levels this processor and build have, plain first.
const std::vector<Level>& Available();
// The level `asked` (none: the best there is) among `available` (plain first); where it is
// not there, the best below it, said in one line added to `note`.
Level Choose(std::optional<Level> asked, const std::vector<Level>& available, std::string* note);

namespace detail {
extern std::atomic<int> g_level;  // -1 until decided
Level Decide();
}  // namespace detail

// The level in use: the cpu setting's (auto: the best there is), capped to what the processor
// has, which is named on standard error once. Cheap enough to ask once per call of a routine.
inline Level Current()
{
    const int level = detail::g_level.load(std::memory_order_relaxed);
    return level >= 0 ? static_cast<Level>(level) : detail::Decide();
}

// Uses `level` (capped) from now on, until a platform reset decides again; gives the level in use.
Level Use(Level level);

}  // namespace platform_common::cpu

#endif
