/*
 * Walks the scene tree from its roots, tallies components by type, and passes the tallies on as
 * list capacities. The coin figure worked out from the level records comes back in as an argument
 * and sizes the calls, the tweens and the coin counter's child list. The tally sees only objects
 * that exist when it runs, so anything created later has no room set aside here.
 */
#include "scene/PlayCapacity.h"

#include "flow/Level.h"
#include "interface/RewardCoin.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenEngine.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameSceneParts.h"
#include "scene/PoolItems.h"

#include <algorithm>

namespace Project::Scripts {

namespace {

// What could be enabled at once: every one there is, shown or not.
struct Held {
    size_t renderers = 0;
    size_t labels = 0;
    size_t graphics = 0;
    size_t animators = 0;
    size_t ragdolls = 0;
    size_t skeletons = 0;

    // Adds to the running totals, so one Held can take several roots in turn. The tests are
    // independent and also match derived types: a component that is of two counted types adds to
    // both.
    void Count(const Platform::Object& object) {
        for (const auto& component : object.Components()) {
            const Platform::Component* held = component.get();
            renderers += dynamic_cast<const Platform::MeshRenderer*>(held) != nullptr ? 1 : 0;
            labels += dynamic_cast<const Platform::TextLabel*>(held) != nullptr ? 1 : 0;
            graphics += dynamic_cast<const Platform::Graphic*>(held) != nullptr ? 1 : 0;
            animators += dynamic_cast<const Platform::Animator*>(held) != nullptr ? 1 : 0;
            ragdolls += dynamic_cast<const Platform::ActiveRagdoll*>(held) != nullptr ? 1 : 0;
            skeletons += dynamic_cast<const Platform::Skeleton*>(held) != nullptr ? 1 : 0;
        }
        for (const Platform::Object* child : object.Children()) {
            Count(*child);
        }
    }
};

// The existing children are added in because the capacity is a total: a parent with 3 children and
// 10 to come asks for 13.
void ReserveMoreChildren(Platform::Object& parent, size_t more) {
    parent.ReserveChildren(parent.ChildCount() + more);
}

} // namespace

int32_t PlayCapacity::LargestPayout(const std::vector<Level>& levels) {
    // Starting at 1 leaves room for a doubled single coin even with no levels; 64 bits let a large
    // reward double without overflow before the cap.
    int64_t mostCoins = 1;
    for (const Level& level : levels) {
        mostCoins = std::max<int64_t>(mostCoins, level.reward);
    }
    return static_cast<int32_t>(std::min<int64_t>(2 * mostCoins, RewardCoin::MaxFlying));
}

void PlayCapacity::Reserve(Platform::Engine& engine, const GameSceneParts& parts, int32_t largestPayout) {
    Held held;
    for (const Platform::Object* root : engine.GetScene().Roots()) {
        held.Count(*root);
    }
    engine.System<Platform::GraphicsWorld>().ReserveRenderers(held.renderers);
    engine.System<Platform::UiSystem>().ReserveLabels(held.labels);
    engine.System<Platform::AnimationSystem>().Reserve(held.animators, held.ragdolls, held.skeletons);
    // Graphics are counted over the whole scene, so this is an upper bound for the one canvas.
    parts.hud.canvas->ReserveDrawItems(held.graphics);

    // A negative payout would turn into a huge size_t, hence the clamp to zero. Ten coins give 8 +
    // 10 = 18 calls and 64 + 20 + 2 = 86 tweens.
    const auto coins = static_cast<size_t>(std::max(largestPayout, 0));
    engine.Calls().Reserve(SceneCalls + CallsPerCoin * coins);
    engine.Tweens().Reserve(SceneTweens + TweensPerCoin * coins + CounterPulseTweens);

    // A payout's coins come out under the counter and fly back into it; each passes through the
    // display's coin on the way.
    ReserveMoreChildren(parts.hud.currencyCounter->GetObject(), coins);
    // Index 2 depends on the order in which the display's children are built.
    ReserveMoreChildren(*parts.hud.levelOverCoinDisplay->GetObject().GetChild(2), 1);
    // A spectator for every seat.
    ReserveMoreChildren(*parts.arena.crowd, parts.arena.seatSlots.size());
    // Broken floors and rackets come out under the character's group, the flying racket with them.
    const size_t debris = engine.Pools().Get(PoolItems::Debris).InstanceCount();
    // Each group gets room for the whole pool, since the split between the two characters is not
    // fixed here.
    ReserveMoreChildren(*parts.player.group, debris + 1);
    ReserveMoreChildren(*parts.opponent.group, debris + 1);
}

} // namespace Project::Scripts
