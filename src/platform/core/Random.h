#pragma once
// The one generator of every draw the game makes. xoshiro256** with our own range mapping, so a
// seed gives the same sequence on every compiler and standard library.

#include <cstdint>

namespace Platform {

class Random {
public:
    Random();
    explicit Random(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    // Integer in [min, max], both ends included; min > max swaps them.
    int32_t Range(int32_t min, int32_t max);
    // Float in [min, max], both ends reachable.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value();
    uint64_t NextBits();

private:
    uint64_t _state[4] = {};
};

} // namespace Platform
