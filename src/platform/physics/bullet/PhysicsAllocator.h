#pragma once
// Bullet's heap. Bullet allocates and frees small blocks as play goes on (its broadphase trees
// make a node whenever a moving body's leaf is put back, and keep only one spare), so a game that
// allocates nothing in steady play needs Bullet to take its memory from here: free lists of blocks
// in 16-byte size classes, carved from chunks that are kept for the life of the process. Once the
// busiest moment has been seen nothing more is asked of the C library; blocks over the largest
// class go to it directly (Bullet's arrays, which grow once and keep their capacity).
//
// Install() hands Bullet to the process's one pool before anything of Bullet's is made; it is done
// at start-up by the physics module itself.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform {

class PhysicsAllocator {
public:
    static constexpr size_t Granule = 16; // size classes' step and the alignment given
    static constexpr size_t LargestClass = 1024;
    static constexpr size_t ChunkBytes = 64 * 1024;

    PhysicsAllocator() = default;
    PhysicsAllocator(const PhysicsAllocator&) = delete;
    PhysicsAllocator& operator=(const PhysicsAllocator&) = delete;
    // Chunks go back with the pool; nothing may still use its blocks.
    ~PhysicsAllocator();

    // At least `size` bytes aligned to `alignment` (a power of two); never null but for a refusal
    // of the C library.
    void* Allocate(size_t size, size_t alignment = Granule);
    void Free(void* memory);

    // What the C library has been asked for: chunks and large blocks, each call counted once.
    uint64_t SystemAllocations() const { return _systemAllocations; }

    // The process's pool, which Bullet uses once Install() has run.
    static PhysicsAllocator& Shared();
    static void Install();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t ClassCount = LargestClass / Granule;

    void* Carve(size_t sizeClass);

    std::mutex _mutex;
    FreeBlock* _free[ClassCount] = {};
    std::vector<void*> _chunks;
    char* _chunkCursor = nullptr;
    size_t _chunkLeft = 0;
    uint64_t _systemAllocations = 0;
};

} // namespace Platform
