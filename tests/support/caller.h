// The test line that called a helper, so that the helper's failures name it as well: a helper
// takes `Caller caller = Caller::Here()` as its last parameter and opens `CallerTrace
// trace(caller);` (GCC and clang give a default argument's __builtin_LINE the caller's line).
#ifndef TESTS_SUPPORT_CALLER_H
#define TESTS_SUPPORT_CALLER_H

#include <gtest/gtest.h>

struct Caller {
    const char* file;
    int line;
    static Caller Here(const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return {file, line};
    }
};

class CallerTrace {
public:
    explicit CallerTrace(const Caller& caller)
        : trace_(caller.file, caller.line, "helper called here")
    {}

private:
    ::testing::ScopedTrace trace_;
};

#endif
