// Armed failures and the reset list behind platform_testing::FailCall and Reset.
#include "common/hooks.h"

#include "testing.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct ArmedFailure {
    std::string name;
    long result;
    int skip;
};

std::vector<ArmedFailure>& ArmedFailures()
{
    static std::vector<ArmedFailure> armed;
    return armed;
}

std::vector<void (*)()>& Resetters()
{
    static std::vector<void (*)()> resetters;
    return resetters;
}

}  // namespace

namespace platform_hooks {

bool ShouldFail(const char* name, long* result)
{
    auto& armed = ArmedFailures();
    for (size_t i = 0; i < armed.size(); ++i) {
        if (armed[i].name != name) continue;
        if (armed[i].skip > 0) {
            --armed[i].skip;
            return false;
        }
        *result = armed[i].result;
        armed.erase(armed.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

void ClearFailures() { ArmedFailures().clear(); }

void OnReset(void (*reset)()) { Resetters().push_back(reset); }

void ResetAll()
{
    ClearFailures();
    for (auto reset : Resetters()) reset();
}

}  // namespace platform_hooks

namespace platform_testing {

void FailCall(const char* name, long result, int skip)
{
    ArmedFailures().push_back({name, result, skip});
}

void Reset() { platform_hooks::ResetAll(); }

}  // namespace platform_testing
