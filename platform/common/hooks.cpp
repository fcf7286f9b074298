// Armed failures and the reset list behind platform_testing::FailCall and Reset.
#include "common/hooks.h"
#include "common/state.h"

#include "testing.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ArmedFailure {
    std::string name;
    long result;
    int skip;
};

struct Hooks {
    std::vector<ArmedFailure> armed;
    void (*reportUnfired)(const std::string& name) = nullptr;
    std::vector<void (*)()> resetters;
};

Hooks& State() { return platform_common::KeptState<Hooks>(); }

std::vector<ArmedFailure>& ArmedFailures() { return State().armed; }

std::vector<void (*)()>& Resetters() { return State().resetters; }

}  // namespace

namespace platform_common::hooks {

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

void OnReset(void (*reset)()) { Resetters().push_back(reset); }

void ResetAll()
{
    platform_testing::ReportUnfiredFailures();
    for (auto reset : Resetters()) reset();
}

}  // namespace platform_common::hooks

namespace platform_testing {

void FailCall(const char* name, long result, int skip)
{
    ArmedFailures().push_back({name, result, skip});
}

void OnUnfiredFailure(void (*report)(const std::string& name)) { State().reportUnfired = report; }

void ReportUnfiredFailures()
{
    // Taken first: a report may end the test, and the next one starts with none armed.
    std::vector<ArmedFailure> armed;
    armed.swap(ArmedFailures());
    for (const ArmedFailure& failure : armed) {
        if (State().reportUnfired)
            State().reportUnfired(failure.name);
        else
            std::fprintf(stderr, "platform: the armed failure of %s never fired\n",
                         failure.name.c_str());
    }
}

void Reset() { platform_common::hooks::ResetAll(); }

}  // namespace platform_testing
