/*
 * Replaces the global operator new and delete with malloc and free, so that requests can raise a
 * shared maximum that tests reset and read.
 */
#include "tests/ui/readers/AllocationWatch.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_largestAllocation = 0;
}  // namespace

void ResetLargestAllocation() { g_largestAllocation = 0; }

std::size_t LargestAllocation() { return g_largestAllocation; }

void* operator new(std::size_t size) {
    if (size > g_largestAllocation) g_largestAllocation = size;
    // malloc(0) may return null, which would pass for exhausted memory below.
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
