// The level of the pixel loops: what the processor has (GCC's __builtin_cpu_supports, which
// also asks whether the system saves the wide registers) against the cpu setting.
#include "common/cpu.h"

#include "common/hooks.h"
#include "common/settings.h"
#include "testing.h"

#include <cstdio>

namespace platform_common::cpu {

namespace detail {
// Picks one vector level for the pixel loops and caches it in g_level, which the header's inline
// Current reads without a lock. While it holds -1, Current calls Decide, which passes the cpu
// setting and the probed levels through Choose and stores the answer. Use stores a forced level
// the same way, and a platform reset puts -1 back.
std::atomic<int> g_level{-1};
}  // namespace detail

namespace {

std::vector<Level> Probe()
{
    // Levels go in ascending order, since Choose takes back() as the best and the last match as
    // the nearest.
    std::vector<Level> levels{Level::Plain};
#if defined(__SSE2__)
    levels.push_back(Level::Sse2);  // the build's baseline: every processor it runs on has it
#endif
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) levels.push_back(Level::Avx2);
#endif
    return levels;
}

const int kRegistered = (platform_common::hooks::OnReset([] { detail::g_level.store(-1); }), 0);

}  // namespace

const char* Name(Level level)
{
    switch (level) {
    case Level::Plain: return "plain";
    case Level::Sse2: return "sse2";
    case Level::Avx2: return "avx2";
    }
    return "?";
}

const std::vector<Level>& Available()
{
    static const std::vector<Level> levels = Probe();
    return levels;
}

Level Choose(std::optional<Level> asked, const std::vector<Level>& available, std::string* note)
{
    if (!asked) return available.back();
    // The list ascends, so the last level not above the asked one wins: Avx2 asked of {Plain,
    // Sse2} ends at Sse2.
    Level level = Level::Plain;
    for (Level l : available)
        if (l <= *asked) level = l;
    if (level != *asked && note)
        *note += std::string("platform: cpu ") + Name(*asked) +
                 " is more than this processor has; using " + Name(level) + "\n";
    return level;
}

Level detail::Decide()
{
    std::string note;
    const Level level = Choose(platform_common::settings::Current().cpu, Available(), &note);
    std::fwrite(note.data(), 1, note.size(), stderr);
    std::fflush(stderr);
    // Relaxed order is enough, as no other data is published through this number.
    g_level.store(static_cast<int>(level), std::memory_order_relaxed);
    return level;
}

Level Use(Level level)
{
    const Level used = Choose(level, Available(), nullptr);
    detail::g_level.store(static_cast<int>(used), std::memory_order_relaxed);
    return used;
}

}  // namespace platform_common::cpu

namespace platform_testing {

platform_common::cpu::Level SetCpuLevel(platform_common::cpu::Level level)
{
    return platform_common::cpu::Use(level);
}

const std::vector<platform_common::cpu::Level>& CpuLevels()
{
    return platform_common::cpu::Available();
}

}  // namespace platform_testing
