/*
 * Keeps one process-wide tally of heap allocations, which benchmarks read before and after a timed
 * loop and subtract. The preprocessor picks one of two sets of replacement functions, and in
 * either the allocating calls pass through Count before the request goes on. With the sanitizer
 * the replacements are the C++ operators, built on the ordinary malloc; otherwise they are the C
 * functions, built on glibc's internal names. Releases leave the tally alone, so it tells how many
 * requests were made, not how many blocks are live.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so it is ready even for allocations made before the dynamic initialisers
// run.
std::atomic<uint64_t> allocations{0};

// Runs inside malloc itself, so it must not allocate, or it would call itself without end. Relaxed
// order is enough because no other data is published through the counter.
void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace Platform::Bench {
uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
} // namespace Platform::Bench

#if defined(__SANITIZE_ADDRESS__)

namespace Platform::Bench {
bool CountsMalloc() {
    return false;
}
} // namespace Platform::Bench

namespace {
void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which would look like failure here, so an empty request takes one
    // byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: size 20 at alignment 16
    // gives 35 / 16 * 16 = 32. Size 0 stays 0, and one whole alignment unit is asked for instead.
    std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

#else

namespace Platform::Bench {
bool CountsMalloc() {
    return true;
}
} // namespace Platform::Bench

// glibc's own entry points, which its malloc and friends are; operator new comes through malloc.
extern "C" {
// The wrappers must forward to these names; calling malloc from malloc would recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

// Counted too when it shrinks or frees: a caller that reallocates every frame is what we look for.
void* realloc(void* memory, std::size_t size) {
    Count();
    return __libc_realloc(memory, size);
}

void free(void* memory) {
    __libc_free(memory);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // With 8-byte pointers, 12 fails the first test, and 24 passes it but fails the second, since
    // 24 & 23 is 16. A rejected call is not counted and leaves *out untouched.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    Count();
    void* memory = __libc_memalign(alignment, size);
    if (!memory) {
        return ENOMEM;
    }
    *out = memory;
    return 0;
}
}

#endif
