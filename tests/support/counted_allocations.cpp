// Replaces the global operator new of a test program to count its calls.
#include "support/counted_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The sanitizers bring allocators of their own, which a partial replacement would mix with.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

#ifdef COUNTS_ALLOCATIONS
// The replaced operators pair malloc with free by design, which GCC cannot tell at the
// inlined calls.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

long CountedAllocations() { return g_allocations; }

#ifdef COUNTS_ALLOCATIONS
bool CountsAllocations() { return true; }
#else
bool CountsAllocations() { return false; }
#endif
