// Linked into every test program that arms platform failures: a failure armed with FailCall
// that never fired fails the test, whether the fixture's Reset or the test's end finds it.
#include "testing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Report(const std::string& name)
{
    ADD_FAILURE() << "the failure armed for " << name
                  << " never fired: the test did not reach the call it meant to fail";
}

class UnfiredFailureCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        platform_testing::ReportUnfiredFailures();
    }
};

const bool kRegistered = [] {
    platform_testing::OnUnfiredFailure(&Report);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnfiredFailureCheck);
    return true;
}();

}  // namespace
