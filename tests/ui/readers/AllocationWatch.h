// What the readers' tests see of the program's allocations: the test
// program's operator new notes the largest single request, so that a test
// can show that a reader made no buffer of a size some bytes merely claim.
#pragma once

#include <cstddef>

void ResetLargestAllocation();
// The largest single request that reached operator new since the reset.
std::size_t LargestAllocation();
