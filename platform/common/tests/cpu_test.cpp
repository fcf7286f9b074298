// The level of the pixel loops: the cpu setting's values, the fall back to what the processor
// has (named in one line), and the level a process decides from its environment.
#include "common/cpu.h"
#include "common/settings.h"

#include "testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform_common::cpu::Level;

// The tests follow the vector level from text to decision: Read turns the setting into an optional
// level, Choose matches that level to a list of available ones, and Current keeps the outcome for
// the process. The first two work on values passed in, so their results do not depend on the
// machine. The last one uses the real environment and processor, and needs a Reset after each
// change that Current should notice.
TEST(CpuSetting, TakesEachLevelAndAutoAndNamesABadValue)
{
    struct Case {
        const char* value;
        std::optional<Level> expected;
        // Whether a problem must be reported; "auto" and a bad value both give an empty level, so
        // only this tells them apart.
        bool named;
    } cases[] = {{"auto", std::nullopt, false}, {"avx2", Level::Avx2, false},
                 {"SSE2", Level::Sse2, false},  {" plain ", Level::Plain, false},
                 {"sse3", std::nullopt, true},  {"1", std::nullopt, true}};
    for (const Case& c : cases) {
        std::string problems;
        platform_common::settings::Settings s = platform_common::settings::Read(
            [&c](const char* name) -> const char* {
                // Just this one variable is set, and the null path below means no ini file, so a
                // problem can come only from the value under test.
                return std::string(name) == "GAMELAYER_CPU" ? c.value : nullptr;
            },
            nullptr, &problems);
        EXPECT_EQ(s.cpu, c.expected) << c.value;
        EXPECT_EQ(!problems.empty(), c.named) << c.value << ": " << problems;
        if (c.named) {
            EXPECT_NE(problems.find("auto, avx2, sse2 or plain; using auto"), std::string::npos)
                << problems;
        }
    }
}

TEST(CpuChoice, ALevelTheProcessorLacksFallsBackToTheBestBelowIt)
{
    // The lists run from the weakest level to the strongest.
    const std::vector<Level> all{Level::Plain, Level::Sse2, Level::Avx2},
        noAvx2{Level::Plain, Level::Sse2}, plainOnly{Level::Plain};
    struct Case {
        std::optional<Level> asked;
        const std::vector<Level>* available;
        Level expected;
        const char* note;
    } cases[] = {
        {std::nullopt, &all, Level::Avx2, ""},
        {std::nullopt, &noAvx2, Level::Sse2, ""},
        {Level::Plain, &all, Level::Plain, ""},
        {Level::Sse2, &all, Level::Sse2, ""},
        {Level::Avx2, &noAvx2, Level::Sse2,
         "platform: cpu avx2 is more than this processor has; using sse2\n"},
        {Level::Avx2, &plainOnly, Level::Plain,
         "platform: cpu avx2 is more than this processor has; using plain\n"},
        {Level::Sse2, &plainOnly, Level::Plain,
         "platform: cpu sse2 is more than this processor has; using plain\n"},
    };
    for (const Case& c : cases) {
        // Starts empty for each case, so a note in it comes from this call; a level that is
        // available must leave it empty.
        std::string note;
        const char* asked = c.asked ? platform_common::cpu::Name(*c.asked) : "auto";
        EXPECT_EQ(platform_common::cpu::Choose(c.asked, *c.available, &note), c.expected)
            << asked << " of " << c.available->size() << " levels";
        EXPECT_EQ(note, c.note) << asked << " of " << c.available->size() << " levels";
    }
}

// The process decides once from its setting, again after a reset; the test hook overrides it.
TEST(CpuLevel, TheProcessTakesItsSettingAndTheHookOverridesIt)
{
    const std::vector<Level>& available = platform_testing::CpuLevels();
    // With the plain level in front, back() below stands for the best one, and is plain itself
    // where there is no other.
    ASSERT_EQ(available.front(), Level::Plain);
    unsetenv("GAMELAYER_CPU");
    platform_testing::Reset();
    EXPECT_EQ(platform_common::cpu::Current(), available.back()) << "auto: the best there is";

    setenv("GAMELAYER_CPU", "plain", 1);
    // The variable has changed, but without a Reset the earlier decision stands.
    EXPECT_EQ(platform_common::cpu::Current(), available.back()) << "decided once";
    platform_testing::Reset();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform_common::cpu::Current(), Level::Plain);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // The variable still says plain here, so getting the best level back shows that the hook wins
    // over it.
    EXPECT_EQ(platform_testing::SetCpuLevel(available.back()), available.back());
    EXPECT_EQ(platform_common::cpu::Current(), available.back());
    // Later tests in the same process should decide from an unset variable again, not from the
    // hook's level.
    unsetenv("GAMELAYER_CPU");
    platform_testing::Reset();
}

}  // namespace
