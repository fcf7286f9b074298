// DirectDraw called from C (ddraw_c_test.c): the interfaces' C call macros reach the methods.
#include "ddraw_conformance.h"

extern "C" int DirectDrawThroughC(HWND window, HRESULT* result);

namespace ddraw_conformance {
namespace {

TEST_F(DirectDrawConformance, EveryStepThroughTheCallMacrosOfC)
{
    HRESULT result = S_OK;
    EXPECT_EQ(DirectDrawThroughC(window_, &result), 0)
        << "the step counted failed, giving " << test_support::HrName(result);
}

}  // namespace
}  // namespace ddraw_conformance
