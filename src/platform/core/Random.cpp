/*
 * Generates random numbers with xoshiro256**, its state filled from one 64-bit seed by SplitMix64.
 * Value and both Range overloads draw from NextBits, so they advance one shared sequence, and
 * equal seeds repeat it.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <random>
#include <utility>

namespace Platform {

namespace {
// Advances x in place, so successive calls give Seed different words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

Random::Random() {
    std::random_device device;
    uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device() ^
                    static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    for (uint64_t& word : _state) {
        word = SplitMix(seed);
    }
}

uint64_t Random::NextBits() {
    uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (min > max) {
        std::swap(min, max);
    }
    // Both ends count: 1 to 6 gives a span of 6. In 64 bits even the full int32 range, 2^32
    // values, fits.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t bits = NextBits();
    // The limit is a multiple of the span. For 6 the top four values are redrawn, and the
    // remainder 0 to 5 is added to min.
    while (bits >= limit) {
        bits = NextBits();
    }
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    constexpr uint64_t Steps = (1u << 24) - 1;
    // The shift leaves the top 24 bits, whose largest value equals Steps and gives exactly 1.
    return static_cast<float>(static_cast<double>(NextBits() >> 40) / static_cast<double>(Steps));
}

float Random::Range(float min, float max) {
    float value = min + (max - min) * Value();
    // Rounding must not step outside the range.
    if (min <= max) {
        return value < min ? min : (value > max ? max : value);
    }
    // With reversed bounds max is the lower end, so the clamps swap.
    return value < max ? max : (value > min ? min : value);
}

} // namespace Platform
