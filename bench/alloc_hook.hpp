// Counts heap allocations made through operator new in the benchmark binary.
#pragma once

#include <cstdint>

namespace bench {

// Allocations since the program started.
int64_t allocations();

}  // namespace bench
