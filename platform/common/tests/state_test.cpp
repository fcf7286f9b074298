// Module state: one object per module, there from first use to the very end of the process.
#include "common/state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

bool probeDestroyed = false;

struct Probe {
    int value = 0;
    ~Probe() { probeDestroyed = true; }
};

struct Other {
    int value = 0;
};

// Made before the state, so destroyed after anything made after it: as a game's static object.
struct LateReader {
    ~LateReader()
    {
        _exit(probeDestroyed || platform_common::KeptState<Probe>().value != 1 ? 3 : 0);
    }
};

TEST(ModuleState, IsOneObjectPerTypeMadeOnFirstUse)
{
    Probe& first = platform_common::KeptState<Probe>();
    first.value = 7;
    EXPECT_EQ(&platform_common::KeptState<Probe>(), &first);
    EXPECT_EQ(platform_common::KeptState<Probe>().value, 7);
    EXPECT_EQ(platform_common::KeptState<Other>().value, 0);
}

TEST(ModuleStateDeathTest, OutlivesTheStaticDestructorsOfItsCallers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static LateReader reader;
            platform_common::KeptState<Probe>().value = 1;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
