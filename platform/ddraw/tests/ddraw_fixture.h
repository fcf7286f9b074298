// Helpers of the Linux-only DirectDraw tests: those of the conformance suite, with a fixture
// that also puts the platform back as a fresh process has it before and after each test.
#ifndef PLATFORM_DDRAW_TESTS_DDRAW_FIXTURE_H
#define PLATFORM_DDRAW_TESTS_DDRAW_FIXTURE_H

#include "ddraw/conformance/ddraw_conformance.h"

#include "testing.h"

using namespace ddraw_conformance;

class DirectDrawTest : public DirectDrawConformance {
protected:
    void SetUp() override
    {
        platform_testing::Reset();
        DirectDrawConformance::SetUp();
    }
    void TearDown() override
    {
        DirectDrawConformance::TearDown();
        platform_testing::Reset();
    }
};

#endif
