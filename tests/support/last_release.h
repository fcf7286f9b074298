// The reference-count check at the end of a test that made COM objects: the test's release of
// each is its last, on both builds.
#ifndef TESTS_SUPPORT_LAST_RELEASE_H
#define TESTS_SUPPORT_LAST_RELEASE_H

#include <windows.h>

#include <gtest/gtest.h>

// Releases the object (when there is one) and checks that was its last reference.
inline void ExpectLastRelease(IUnknown* object, const char* what)
{
    if (!object) return;
    EXPECT_EQ(object->Release(), 0u) << what << " still referenced at the end";
}

#endif
