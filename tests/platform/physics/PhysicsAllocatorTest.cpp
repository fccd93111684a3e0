/*
 * Checks that the pool hands out aligned blocks that don't overlap, reuses freed ones, and stops
 * asking the system for memory once it has met a workload's peak. Contents and addresses prove the
 * first two, and the SystemAllocations counter proves the last.
 */
#include "platform/physics/bullet/PhysicsAllocator.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace Platform;

namespace {

bool AlignedTo(const void* memory, size_t alignment) {
    return reinterpret_cast<uintptr_t>(memory) % alignment == 0;
}

TEST(PhysicsAllocator, BlocksAreAlignedAndApartAtEverySize) {
    PhysicsAllocator pool;
    struct Case {
        size_t size, alignment;
    };
    const Case cases[] = {{1, 16},    {16, 16},    {17, 16}, {48, 16}, {1024, 16},
                          {1025, 16}, {70000, 16}, {40, 4},  {40, 64}, {200, 128}};
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (const Case& c : cases) {
        for (int copy = 0; copy < 3; ++copy) {
            auto* memory = static_cast<unsigned char*>(pool.Allocate(c.size, c.alignment));
            ASSERT_NE(memory, nullptr);
            // Asking for less than Granule still yields Granule, so the size 40 block with
            // alignment 4 is held to the stricter of the two.
            EXPECT_TRUE(AlignedTo(memory, std::max<size_t>(c.alignment, PhysicsAllocator::Granule)))
                << c.size << " bytes at " << c.alignment;
            // Fills the whole block with its index. Ten cases of three make 30 blocks, so no two
            // share a pattern and an overlap would show as a wrong byte below.
            std::memset(memory, static_cast<int>(blocks.size() & 0xff), c.size);
            blocks.emplace_back(memory, c.size);
        }
    }
    // Every block still holds its own pattern: none overlaps another.
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (size_t k = 0; k < blocks[i].second; ++k) {
            ASSERT_EQ(blocks[i].first[k], static_cast<unsigned char>(i & 0xff)) << "block " << i;
        }
    }
    for (auto& [memory, size] : blocks) {
        pool.Free(memory);
    }
    // Freeing null must be accepted, as with the standard free.
    pool.Free(nullptr);
}

TEST(PhysicsAllocator, AFreedBlockServesTheNextAskOfItsClassWithoutTheSystem) {
    PhysicsAllocator pool;
    void* first = pool.Allocate(48);
    pool.Free(first);
    EXPECT_EQ(pool.Allocate(40), first) << "40 and 48 bytes share a class";
    // The first block is in use again, so this second request must get another.
    EXPECT_NE(pool.Allocate(40), first) << "a block is never handed out twice";
}

TEST(PhysicsAllocator, SteadyChurnAsksTheSystemForNothing) {
    PhysicsAllocator pool;
    // A broadphase's worth of nodes, made and freed again and again as bodies move.
    std::vector<void*> live;
    auto churn = [&] {
        for (int round = 0; round < 50; ++round) {
            for (int i = 0; i < 200; ++i) {
                // Sizes cycle through 16, 40, 64 and so on up to 160 bytes, with 200 blocks live
                // at once before all are freed.
                live.push_back(pool.Allocate(static_cast<size_t>(16 + (i % 7) * 24)));
            }
            for (void* memory : live) {
                pool.Free(memory);
            }
            live.clear();
        }
    };
    churn();
    const uint64_t warm = pool.SystemAllocations();
    EXPECT_GT(warm, 0u);
    // The same sizes and the same peak as the first run, so the blocks freed there must cover it
    // all.
    churn();
    EXPECT_EQ(pool.SystemAllocations(), warm);
    // Large blocks are the system's each time.
    pool.Free(pool.Allocate(PhysicsAllocator::LargestClass + 1));
    // One byte above the largest class bypasses the pooled blocks and costs exactly one system
    // request, even in a warm pool.
    EXPECT_EQ(pool.SystemAllocations(), warm + 1);
}

} // namespace
