// Results by name in test failures, on both builds: EXPECT_HR(DDERR_INVALIDRECT, hr) fails with
// "hr: expected DDERR_INVALIDRECT (0x88760096), got DD_OK (0x00000000)".
#ifndef TESTS_SUPPORT_HRESULT_H
#define TESTS_SUPPORT_HRESULT_H

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// Every name the DirectX and COM headers give this value, joined by '/' (DirectX shares many
// values with COM's: DDERR_INVALIDPARAMS is E_INVALIDARG), and the value in hexadecimal. With
// `like`, a name of that family when the value has one: HrName(E_INVALIDARG, "DSERR_NODRIVER")
// is "DSERR_INVALIDPARAM (0x80070057)".
std::string HrName(HRESULT hr, const char* like = nullptr);

// The check behind EXPECT_HR, which gives it the two expressions as written.
struct HrCheck {
    const char* expectedText;
    const char* gotText;
    ::testing::AssertionResult operator()(const char*, const char*, HRESULT expected,
                                          HRESULT got) const;
};

}  // namespace test_support

#define EXPECT_HR(expected, got)                                                                   \
    EXPECT_PRED_FORMAT2((::test_support::HrCheck{#expected, #got}), expected, got)
#define ASSERT_HR(expected, got)                                                                   \
    ASSERT_PRED_FORMAT2((::test_support::HrCheck{#expected, #got}), expected, got)

#endif
