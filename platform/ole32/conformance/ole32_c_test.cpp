// COM called from C (ole32_c_test.c, built as C99 with every warning): the headers compile as C
// and the objects made through CoCreateInstance answer through the C call macros.
#include <windows.h>

#include "support/conformance.h"
#include "support/hresult.h"

#include <gtest/gtest.h>

extern "C" int ComThroughC(HRESULT* result, HRESULT* music);

namespace {

TEST(ComFromC, EveryStepThroughTheCallMacros)
{
    HRESULT result = S_OK, music = S_OK;
    EXPECT_EQ(ComThroughC(&result, &music), 0)
        << "the step counted failed, giving " << test_support::HrName(result);
    KNOWN_DIFFERENCE_WINE("CoCreateInstance function (combaseapi.h)",
                          "Wine registers its own DirectMusic; a Windows without it answers "
                          "REGDB_E_CLASSNOTREG")
    {
        EXPECT_HR(REGDB_E_CLASSNOTREG, music);
    }
}

}  // namespace
