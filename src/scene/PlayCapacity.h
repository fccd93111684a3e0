#pragma once
// Room for the most the game scene holds at once, made while it is built, so that play never grows
// a list: the engine's lists of renderers and labels and the canvas's draw list (every one the
// scene holds, pool items included), the deferred calls and tweens of the largest payout, and the
// child lists that pool items are parented into (the coin counter, the crowd, the characters'
// groups). Runs after the pools are preloaded.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {
class Engine;
}

namespace Project::Scripts {

struct GameSceneParts;
struct Level;

class PlayCapacity {
public:
    // Tweens and deferred calls the game keeps going at once besides a payout (the level set-up's
    // and the level-over screen's: at most 52 and 5 over long simulate runs), with room to spare.
    static constexpr size_t SceneTweens = 64;
    static constexpr size_t SceneCalls = 8;
    // A coin of a payout waits on one call for its flight and runs at most two tweens at once: its
    // pop, then its shrink and its flight.
    static constexpr size_t CallsPerCoin = 1;
    static constexpr size_t TweensPerCoin = 2;
    static constexpr size_t CounterPulseTweens = 2; // the coin counter's text as coins arrive

    // Coins in the air at the largest payout the records allow: the largest reward, doubled by a
    // video, up to the most that fly at once.
    static int32_t LargestPayout(const std::vector<Level>& levels);

    static void Reserve(Platform::Engine& engine, const GameSceneParts& parts, int32_t largestPayout);
};

} // namespace Project::Scripts
