// DirectSound called from C (dsound_c_test.c): the interfaces' C call macros reach the methods.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "support/hresult.h"

#include <gtest/gtest.h>

extern "C" int DirectSoundThroughC(HRESULT* result);
extern "C" int DirectSound8ThroughC(HRESULT* result);

namespace {

TEST(DirectSoundFromC, EveryStepThroughTheCallMacros)
{
    HRESULT result = S_OK;
    EXPECT_EQ(DirectSoundThroughC(&result), 0)
        << "the step counted failed, giving " << test_support::HrName(result);
}

TEST(DirectSoundFromC, DirectSound8ThroughTheCallMacros)
{
    HRESULT result = S_OK;
    EXPECT_EQ(DirectSound8ThroughC(&result), 0)
        << "the step counted failed, giving " << test_support::HrName(result);
}

}  // namespace
