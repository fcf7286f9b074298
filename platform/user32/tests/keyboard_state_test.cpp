// GetKeyboardState on the Linux platform: a null buffer fails with Windows' error for a bad
// pointer instead of faulting.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(KeyboardState, ANullBufferFailsInsteadOfFaulting)
{
    SetLastError(0);
    EXPECT_FALSE(GetKeyboardState(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOACCESS));
}

}  // namespace
