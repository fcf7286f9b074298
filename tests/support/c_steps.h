/* The C conformance programs' steps: each a numbered call or check in a function that gives 0
   when every step gave what it should, otherwise the number of the first that did not, with what
   it gave in `*result`. The function declares `int step = 0`, `HRESULT hr` and `HRESULT* result`. */
#ifndef TESTS_SUPPORT_C_STEPS_H
#define TESTS_SUPPORT_C_STEPS_H

#define STEP(call, expected)                                                                       \
    do {                                                                                           \
        ++step;                                                                                    \
        hr = (call);                                                                               \
        if (hr != (expected)) {                                                                    \
            *result = hr;                                                                          \
            return step;                                                                           \
        }                                                                                          \
    } while (0)
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        ++step;                                                                                    \
        if (!(condition)) {                                                                        \
            *result = S_OK;                                                                        \
            return step;                                                                           \
        }                                                                                          \
    } while (0)

#endif
