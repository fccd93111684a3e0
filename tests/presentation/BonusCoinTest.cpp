// The bonus coin as its template builds it: kinematic and still until its jump comes due, then one
// step of force up, drawn from [1850, 2199], and back along -z, drawn next from [-999, 0].

#include "presentation/BonusCoin.h"

#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "scene/BonusCoinTemplate.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Project::Scripts;
using Platform::Object;
using Platform::Vec3;

namespace {

class BonusCoinTest : public Support::EngineFixture {
protected:
    BonusCoinTest() {
        Object& holder = Make("Coins");
        holder.SetLocalPosition(Start);
        coin = BuildBonusCoin(GetScene(), holder).GetComponent<BonusCoin>();
    }

    Vec3 Position() const { return coin->GetObject().GetPosition(); }

    static constexpr Vec3 Start{0.0f, 1.0f, 2.0f};
    BonusCoin* coin = nullptr;
};

TEST_F(BonusCoinTest, StaysKinematicUntilItsDelayThenLeapsUpAndBack) {
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->myBody, nullptr) << "the body is cached at creation";
    coin->Spawned(0.5f);
    Seconds(0.45);
    EXPECT_TRUE(coin->myBody->IsKinematic());
    EXPECT_EQ(Position(), Start);

    Seconds(0.3);
    EXPECT_FALSE(coin->myBody->IsKinematic());
    EXPECT_GT(Position().y, Start.y + 0.5f) << "it leaps";
    EXPECT_LE(Position().z, Start.z);
}

TEST_F(BonusCoinTest, PushesOnceWithTheUpForceDrawnBeforeTheBackForce) {
    const float mass = coin->myBody->GetMass();
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        coin->myBody->SetKinematic(true); // back at rest for the next jump
        coin->GetObject().SetPosition(Start);
        Frames(1);
        engine.random.Seed(seed);
        Platform::Random expected = engine.random;
        const float up = static_cast<float>(expected.Range(1850, 2199));
        const float back = static_cast<float>(expected.Range(-999, 0));

        const uint64_t stepsBefore = engine.time.fixedStepCount;
        coin->PhysicsJump();
        loop.RunUntil([&] { return engine.time.fixedStepCount > stepsBefore + 1; }, 1.0);
        const float steps = static_cast<float>(engine.time.fixedStepCount - stepsBefore);
        const float dt = engine.time.fixedDeltaTime;
        const float gravity = Platform::PhysicsWorld::DefaultGravity.y;

        // One step of force, then gravity on every step.
        const Vec3 velocity = coin->myBody->GetVelocity();
        EXPECT_NEAR(velocity.y, up / mass * dt + gravity * dt * steps, 0.05f);
        EXPECT_NEAR(velocity.z, back / mass * dt, 0.05f);
        EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    }
}

} // namespace
