#include "platform/physics/bullet/PhysicsAllocator.h"

#include "platform/physics/bullet/BulletIncludes.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Platform {

namespace {

// Every block starts with one granule that says where it came from: its size class, or Large with
// the C library's own pointer for a block that went there.
constexpr uint32_t Large = 0xffffffffu;
struct Header {
    uint32_t sizeClass;
    uint32_t unused;
    void* original;
};
static_assert(sizeof(Header) <= PhysicsAllocator::Granule);

Header& HeaderOf(void* memory) {
    return *reinterpret_cast<Header*>(static_cast<char*>(memory) - PhysicsAllocator::Granule);
}

void* BulletAllocate(size_t size, int alignment) {
    return PhysicsAllocator::Shared().Allocate(size, static_cast<size_t>(alignment));
}

void BulletFree(void* memory) {
    PhysicsAllocator::Shared().Free(memory);
}

// Before main: Bullet must never free through the pool what it took from elsewhere.
const bool Installed = (PhysicsAllocator::Install(), true);

} // namespace

PhysicsAllocator::~PhysicsAllocator() {
    for (void* chunk : _chunks) {
        std::free(chunk);
    }
}

void* PhysicsAllocator::Allocate(size_t size, size_t alignment) {
    if (size == 0) {
        size = 1;
    }
    if (alignment <= Granule && size <= LargestClass) {
        size_t sizeClass = (size - 1) / Granule;
        std::lock_guard<std::mutex> lock(_mutex);
        if (FreeBlock* block = _free[sizeClass]) {
            _free[sizeClass] = block->next;
            return block;
        }
        return Carve(sizeClass);
    }
    alignment = alignment < Granule ? Granule : alignment;
    void* original = std::malloc(size + alignment + Granule);
    if (!original) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_systemAllocations;
    }
    auto start = reinterpret_cast<uintptr_t>(original) + Granule;
    void* memory = reinterpret_cast<void*>((start + alignment - 1) & ~(uintptr_t(alignment) - 1));
    HeaderOf(memory) = {Large, 0, original};
    return memory;
}

void* PhysicsAllocator::Carve(size_t sizeClass) {
    size_t blockBytes = Granule + (sizeClass + 1) * Granule;
    if (_chunkLeft < blockBytes) {
        // The tail of the old chunk is too small for this class; it stays unused.
        void* chunk = std::malloc(ChunkBytes);
        if (!chunk) {
            return nullptr;
        }
        ++_systemAllocations;
        _chunks.push_back(chunk);
        _chunkCursor = static_cast<char*>(chunk);
        _chunkLeft = ChunkBytes;
    }
    void* memory = _chunkCursor + Granule;
    _chunkCursor += blockBytes;
    _chunkLeft -= blockBytes;
    HeaderOf(memory) = {static_cast<uint32_t>(sizeClass), 0, nullptr};
    return memory;
}

void PhysicsAllocator::Free(void* memory) {
    if (!memory) {
        return;
    }
    Header& header = HeaderOf(memory);
    if (header.sizeClass == Large) {
        std::free(header.original);
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = _free[header.sizeClass];
    _free[header.sizeClass] = block;
}

PhysicsAllocator& PhysicsAllocator::Shared() {
    // Never destroyed: Bullet objects in other statics may be freed after this file's statics go.
    static PhysicsAllocator* pool = new PhysicsAllocator();
    return *pool;
}

void PhysicsAllocator::Install() {
    static_cast<void>(Installed);
    btAlignedAllocSetCustomAligned(BulletAllocate, BulletFree);
}

} // namespace Platform
