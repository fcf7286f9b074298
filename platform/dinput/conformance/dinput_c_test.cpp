// DirectInput called from C (dinput_c_test.c): the interfaces' C call macros reach the methods.
#include <windows.h>
#include <dinput.h>

#include "support/hresult.h"

#include <gtest/gtest.h>

// Defined in a C file, so they need C linkage here; with C++ linkage the names would not match
// when linking.
extern "C" int DirectInputThroughC(HINSTANCE instance, HRESULT* result);
extern "C" int DirectInputWideThroughC(HINSTANCE instance, HRESULT* result);

namespace {

TEST(DirectInputFromC, EveryStepThroughTheCallMacros)
{
    HRESULT result = S_OK;
    // The return value is the number of the failing step, so a mismatch prints it, and result adds
    // what that step gave.
    EXPECT_EQ(DirectInputThroughC(GetModuleHandleA(nullptr), &result), 0)
        << "the step counted failed, giving " << test_support::HrName(result);
}

TEST(DirectInputFromC, TheWInterfacesThroughTheCallMacros)
{
    HRESULT result = S_OK;
    EXPECT_EQ(DirectInputWideThroughC(GetModuleHandleA(nullptr), &result), 0)
        << "the step counted failed, giving " << test_support::HrName(result);
}

}  // namespace
