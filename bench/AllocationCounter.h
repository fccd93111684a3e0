#pragma once
// The benchmark binary counts heap allocations at the C library's door: it defines malloc, calloc,
// realloc and the aligned forms itself, counts each call and passes it on to glibc's own, so that
// what Bullet, SQLite or any other library asks for counts as much as operator new. A benchmark can
// then report how many a warm frame makes (the target is none). Under AddressSanitizer, which
// owns malloc, only operator new is counted.

#include <cstdint>

namespace Platform::Bench {

uint64_t AllocationCount();
// Whether the count includes every malloc, not only operator new.
bool CountsMalloc();

} // namespace Platform::Bench
