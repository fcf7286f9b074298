// Known differences in the conformance tests, which run on both builds: the real platform
// (the Windows build under Wine) is the oracle. A block marked KNOWN_DIFFERENCE_LINUX holds
// checks of the oracle's behaviour that the Linux platform does not meet yet; KNOWN_DIFFERENCE_WINE
// holds checks of documented Windows behaviour that Wine does not meet, and names the Microsoft
// documentation page (its title) that documents it. On the build named,
// the block's failures are reported as the known difference and do not fail the test; a block
// that no longer fails there fails the test, so no difference outlives its fix.
#ifndef TESTS_SUPPORT_CONFORMANCE_H
#define TESTS_SUPPORT_CONFORMANCE_H

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace conformance {

#ifdef _WIN32
constexpr bool kWindowsBuild = true;
#else
constexpr bool kWindowsBuild = false;
#endif

class KnownDifference {
public:
    KnownDifference(bool active, const char* reason, const char* documentation, const char* file,
                    int line)
        : reason_(reason), documentation_(documentation), file_(file), line_(line)
    {
        if (active)
            reporter_ = std::make_unique<::testing::ScopedFakeTestPartResultReporter>(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results_);
    }
    ~KnownDifference()
    {
        if (!reporter_) return;
        reporter_.reset();
        if (results_.size() == 0) {
            ADD_FAILURE_AT(file_, line_)
                << "known difference no longer seen (mark it fixed): " << reason_;
            return;
        }
        std::printf("[ KNOWN    ] %s:%d: %s%s%s (%d differing check%s)\n", file_, line_, reason_,
                    documentation_ ? "; documented in " : "", documentation_ ? documentation_ : "",
                    results_.size(), results_.size() == 1 ? "" : "s");
    }
    // Runs the marked block once.
    bool Once() { return !done_ && (done_ = true); }

private:
    const char* reason_;
    const char* documentation_;
    const char* file_;
    int line_;
    bool done_ = false;
    ::testing::TestPartResultArray results_;
    std::unique_ptr<::testing::ScopedFakeTestPartResultReporter> reporter_;
};

}  // namespace conformance

#define CONFORMANCE_CAT2(a, b) a##b
#define CONFORMANCE_CAT(a, b) CONFORMANCE_CAT2(a, b)
#define CONFORMANCE_KNOWN(active, reason, documentation)                                           \
    for (::conformance::KnownDifference CONFORMANCE_CAT(known_, __LINE__)(                         \
             active, reason, documentation, __FILE__, __LINE__);                                   \
         CONFORMANCE_CAT(known_, __LINE__).Once();)

// Checks of the oracle's behaviour that this platform does not meet yet, with why.
#define KNOWN_DIFFERENCE_LINUX(reason)                                                             \
    CONFORMANCE_KNOWN(!::conformance::kWindowsBuild, reason, nullptr)
// Checks of documented Windows behaviour that Wine does not meet: the title of the Microsoft
// documentation page that documents it ("ShowWindow function (winuser.h)"), and why.
#define KNOWN_DIFFERENCE_WINE(documentation, reason)                                               \
    CONFORMANCE_KNOWN(::conformance::kWindowsBuild, reason, documentation)

#endif
