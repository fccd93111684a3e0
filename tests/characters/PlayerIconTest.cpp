// The icon character on its own stage: every touch serves, the serve clip's event makes and tosses
// a bomb, a touch during a serve serves again, and the bombs bounce, blow up and clear themselves.

#include "characters/PlayerIcon.h"

#include "assets/AnimationTimings.h"
#include "characters/IconBomb.h"
#include "content/GameLayers.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/PointerInput.h"
#include "scene/IconScene.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace Project::Scripts;
using Platform::Object;
using Platform::Vec3;
using T = AnimationTimings;

namespace {

// Builds the icon's stage and runs one frame, so each test starts with the scene already running
// and no touch given.
class PlayerIconTest : public Support::EngineFixture {
protected:
    PlayerIconTest() {
        parts = IconScene::Build(engine);
        icon = parts.icon;
        Frames(1);
    }

    void Touch() { engine.System<Platform::PointerInput>().Press(); }

    // Looks only at the scene's top level, which is enough because bombs are made without a
    // parent. Objects already marked destroyed are skipped, while a bomb that has exploded but not
    // yet removed itself still counts.
    std::vector<Object*> Bombs() {
        std::vector<Object*> bombs;
        for (Object* root : engine.GetScene().Roots()) {
            if (!root->IsDestroyed() && root->GetComponent<IconBomb>() != nullptr) {
                bombs.push_back(root);
            }
        }
        return bombs;
    }

    IconScene::Parts parts;
    PlayerIcon* icon = nullptr;
};

TEST_F(PlayerIconTest, TheStageBuildsHeadlessWithTheIconWired) {
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(parts.floor->tag, GameLayers::GroundTag);
    EXPECT_NE(parts.floor->GetComponent<Platform::Collider>(), nullptr);
    EXPECT_EQ(Platform::Camera::Main(engine), parts.camera);
    EXPECT_NE(parts.sun, nullptr);
    EXPECT_EQ(icon->ballPos, parts.rig.ballPos);
    EXPECT_EQ(icon->myAnimator, parts.rig.animator);
    EXPECT_TRUE(static_cast<bool>(icon->bombTemplate));
    EXPECT_TRUE(parts.racket->IsChildOf(*parts.rig.racketHand));
    EXPECT_TRUE(icon->myAnimator->IsInState("Idle"));
}

// The wait outlasts a serve clip. A serve that started by itself could be over and idle again by
// then, so the empty bomb list is checked as well as the state.
TEST_F(PlayerIconTest, WithoutATouchNothingHappens) {
    Seconds(T::ServeLength + 0.5);
    EXPECT_TRUE(icon->myAnimator->IsInState("Idle"));
    EXPECT_TRUE(Bombs().empty());
}

TEST_F(PlayerIconTest, ATouchServesAndTheServeEventTossesOneBombFromTheHoldPoint) {
    Touch();
    Frames(1);
    EXPECT_TRUE(icon->myAnimator->IsInState("Serve"));
    ASSERT_TRUE(loop.RunUntil([&] { return icon->GetBomb() != nullptr; }, 1.0));
    Object& bomb = *icon->GetBomb();
    // Made at the hold point; by the end of the event's frame the toss has begun along its offset.
    const Vec3 from = icon->ballPos->GetPosition();
    // The toss offset rises by 1, so the height gained is also the fraction of the toss completed.
    // A bomb 0.2 above the hold point should be 0.2 of the way along, at (-0.14, 0.2, 0) from it.
    const float tossed = bomb.GetPosition().y - from.y;
    EXPECT_GE(tossed, 0.0f);
    EXPECT_LT(tossed, 0.5f);
    Support::ExpectNear(bomb.GetPosition() - from, tossed * PlayerIcon::TossOffset, 1e-3f);
    EXPECT_EQ(bomb.GetParent(), nullptr) << "made at the top level, not carried by the hand";

    Seconds(PlayerIcon::TossDuration);
    Support::ExpectNear(bomb.GetPosition(), from + Vec3(-0.7f, 1.0f, 0.0f), 0.05f);

    // Waits another full clip length, so that a second bomb from the same serve would have time to
    // appear.
    Seconds(T::ServeLength);
    EXPECT_EQ(Bombs().size(), 1u) << "one serve, one bomb";
    EXPECT_TRUE(icon->myAnimator->IsInState("Idle"));
}

TEST_F(PlayerIconTest, ATouchDuringAServeServesAgain) {
    Touch();
    ASSERT_TRUE(loop.RunUntil([&] { return icon->GetBomb() != nullptr; }, 1.0));
    Object* first = icon->GetBomb();
    Seconds(0.1); // still serving
    ASSERT_TRUE(icon->myAnimator->IsInState("Serve"));
    Touch();
    // The first bomb is still in the scene, so waiting for a non-null bomb would end at once; the
    // wait is for a different one. The count of two below confirms that the second serve made a
    // new bomb and left the first in place.
    ASSERT_TRUE(loop.RunUntil([&] { return icon->GetBomb() != first; }, 1.0));
    Seconds(T::ServeLength);
    EXPECT_EQ(Bombs().size(), 2u);
}

TEST_F(PlayerIconTest, ABombFallsBouncesExplodesAndRemovesItself) {
    Touch();
    ASSERT_TRUE(loop.RunUntil([&] { return icon->GetBomb() != nullptr; }, 1.0));
    Object& bomb = *icon->GetBomb();
    // The handle can still be asked about after the bomb has removed itself. The plain references
    // to the bomb and its components must not be used once that has happened.
    const Platform::ObjectRef handle = bomb.GetRef();
    auto& behaviour = *bomb.GetComponent<IconBomb>();
    auto& body = *bomb.GetComponent<Platform::RigidBody>();
    EXPECT_TRUE(body.IsKinematic()) << "the toss carries it";

    bool bounced = false;
    float lowest = bomb.GetPosition().y;
    while (!behaviour.HasExploded()) {
        Frames(1);
        // Limits the loop in simulated time, so a bomb that never explodes fails the test instead
        // of hanging it.
        ASSERT_LT(engine.time.time, 10.0) << "the fuse never ran out";
        lowest = std::min(lowest, bomb.GetPosition().y);
        // Stays true once set. Asking for a low point under 0.5 first keeps upward movement near
        // the hold point from passing as a bounce; after that, a rising speed above 0.5 means the
        // floor sent the bomb back up.
        bounced = bounced || (lowest < 0.5f && body.GetVelocity().y > 0.5f);
    }
    EXPECT_TRUE(bounced) << "it drops to the floor and comes back up";
    EXPECT_GT(lowest, 0.0f) << "the floor holds it";
    // The bomb's look is switched off at the explosion while the object lives on, since its
    // particles still have to play.
    EXPECT_FALSE(behaviour.look->IsEnabled());
    Frames(2);
    EXPECT_GT(behaviour.explosion->ParticleCount(), 0u);
    EXPECT_TRUE(engine.GetScene().IsAlive(handle)) << "it stays for its explosion";

    EXPECT_TRUE(loop.RunUntil([&] { return !engine.GetScene().IsAlive(handle); }, 5.0));
    EXPECT_TRUE(Bombs().empty());
    // The icon must not keep pointing at a bomb that is gone, so GetBomb returns null after the
    // removal.
    EXPECT_EQ(icon->GetBomb(), nullptr);
}

TEST_F(PlayerIconTest, TheSwingsEndSetsIdleAQuarterSecondLater) {
    // Set by hand, so that the later change to false can be seen.
    icon->myAnimator->SetBool(PlayerIcon::MovingHash, true);
    icon->HitAnimFinished();
    // The two checks stand 0.05 seconds before and after the delay. With a quarter of a second
    // that is 0.20, where the flag must still be set, and 0.30, where it must be cleared.
    Seconds(PlayerIcon::SetIdleDelay - 0.05);
    EXPECT_TRUE(icon->myAnimator->GetBool(PlayerIcon::MovingHash));
    Seconds(0.1);
    EXPECT_FALSE(icon->myAnimator->GetBool(PlayerIcon::MovingHash));
}

} // namespace
