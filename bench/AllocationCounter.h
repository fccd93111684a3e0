#pragma once
// The benchmark binary replaces the global operator new to count heap allocations, so a benchmark
// can report how many a warm frame makes (the target is none).

#include <cstdint>

namespace Platform::Bench {

uint64_t AllocationCount();

} // namespace Platform::Bench
