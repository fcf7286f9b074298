// Allocations of the test program counted, to show a frame path makes none.
#ifndef TESTS_SUPPORT_COUNTED_ALLOCATIONS_H
#define TESTS_SUPPORT_COUNTED_ALLOCATIONS_H

// Operator new calls so far; always 0 where they are not counted (under a sanitizer, whose
// allocator is not replaced).
long CountedAllocations();
bool CountsAllocations();

#endif
