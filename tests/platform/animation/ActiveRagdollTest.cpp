/*
 * Lays a two-body ragdoll over an animated skeleton and checks where its bodies, its bones and the
 * drawn poses end up. The fixture builds the bones, an animator that sways the limb, and then the
 * ragdoll. Each test changes the mode, pinWeight or mappingWeight, runs some time and reads the
 * result from the ragdoll, the skeleton or the physics world. Left in its initial mode, the
 * ragdoll's bodies follow the bones; made Active with pinWeight 0 they fall, and mappingWeight
 * decides how far the bones go with them.
 */
#include "platform/animation/ActiveRagdoll.h"

#include "PendulumRagdoll.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/graphics/PoseSnapshot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Platform;

namespace {

// Writes down the tags of what touches its object.
class ContactLog final : public Component {
public:
    std::vector<std::string> tags;
    void OnContact(const Contact& contact) override { tags.push_back(contact.other->tag); }
};

// A two-body pendulum, a block with a limb hanging from a hinge, above a floor tagged "ground".
class ActiveRagdollTest : public Support::EngineFixture {
protected:
    ActiveRagdollTest() : model(Make("Model")) {
        Object& floor = Make("Floor");
        floor.tag = "ground";
        // The box is 1 thick and centred half a unit down, so its top is at y = 0.
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));

        base = &Make("Base", &model);
        base->SetLocalPosition({0.0f, 1.0f, 0.0f});
        limb = &Make("Limb", base);
        limb->SetLocalPosition({0.0f, -0.1f, 0.0f});
        skeleton = &model.AddComponent<Skeleton>();
        skeleton->AddBone(*base);
        skeleton->AddBone(*limb);

        auto controller = std::make_shared<AnimatorController>("Sway");
        auto sway = std::make_shared<AnimationClip>("Sway", 1.0f, true);
        // The first and last keys are equal, so the loop closes without a jump.
        sway->Rotation("Limb").Key(0.0f, {-30, 0, 0}).Key(0.5f, {30, 0, 0}).Key(1.0f, {-30, 0, 0});
        controller->AddState("Sway", sway);
        controller->Finish();
        model.AddComponent<Animator>().SetController(controller);

        // The definition finds its bones by the names "Base" and "Limb", so the objects above must
        // keep those names.
        ActiveRagdollDef def = Testing::PendulumRagdoll();
        ragdoll = &model.AddComponent<ActiveRagdoll>(def);
    }

    PhysicsWorld& World() { return engine.System<PhysicsWorld>(); }

    Object& model;
    Object* base = nullptr;
    Object* limb = nullptr;
    Skeleton* skeleton = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
};

TEST_F(ActiveRagdollTest, KinematicBodiesSitOnTheAnimatedPose) {
    // Moved off the origin, so that a body placed by the bone's local pose would miss.
    model.SetPosition({2.0f, 0.0f, -1.0f});
    Seconds(0.7);
    ASSERT_EQ(ragdoll->BodyCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        Object& bone = *skeleton->GetBone(ragdoll->BodyBone(i));
        Object& body = *ragdoll->GetBodyObject(i);
        EXPECT_LT(glm::length(body.GetPosition() - bone.GetPosition()), 1e-4f) << i;
        // A quaternion and its negative are the same rotation, hence the absolute value; 1 means
        // no difference.
        EXPECT_GT(std::abs(glm::dot(body.GetRotation(), bone.GetRotation())), 1.0f - 1e-5f) << i;
    }
}

TEST_F(ActiveRagdollTest, DisabledBodiesLeaveTheSimulation) {
    Frames(3);
    // The floor's collider has no body in this count: the two are the ragdoll's.
    EXPECT_EQ(World().BodyCount(), 2u);
    ragdoll->SetMode(RagdollMode::Disabled);
    Frames(1);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_FALSE(ragdoll->IsSimulating());
    ragdoll->SetMode(RagdollMode::Active);
    Frames(3);
    EXPECT_EQ(World().BodyCount(), 2u);
    // Coming back in Active mode, the bodies are driven by the physics.
    EXPECT_FALSE(ragdoll->GetBody(0)->IsKinematic());
}

TEST_F(ActiveRagdollTest, TheMappingWeightChoosesBetweenTheAnimationAndTheBody) {
    ragdoll->SetMode(RagdollMode::Active);
    ragdoll->pinWeight = 0.0f; // limp: it falls to the floor while the animation stands a metre up
    ragdoll->mappingWeight = 1.0f;
    Seconds(1.5);
    // The clip turns only the limb and the model stays at the origin, so the base's animated
    // position is constant.
    const Vec3 standing{0.0f, 1.0f, 0.0f};
    // The 0.3 cube lying flat has its centre near 0.15. Without this distance from the pose, the
    // shares measured below would mean little.
    ASSERT_LT(ragdoll->GetBodyObject(0)->GetPosition().y, 0.3f);
    auto shown = [&](float mapping) {
        ragdoll->mappingWeight = mapping;
        Frames(1);
        Vec3 lying = ragdoll->GetBodyObject(0)->GetPosition();
        // How far along from the animated pose to the body the bone is shown, and how far off that line.
        Vec3 along = lying - standing;
        // Projection onto the line from pose to body. With the body at y = 0.15 the line is -0.85
        // long in y; a bone shown at 0.575 has gone -0.425, giving t = 0.5.
        float t = glm::dot(base->GetPosition() - standing, along) / glm::dot(along, along);
        float off = glm::length(base->GetPosition() - (standing + along * t));
        EXPECT_LT(off, 1e-3f) << mapping;
        return t;
    };
    EXPECT_NEAR(shown(0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(shown(1.0f), 1.0f, 1e-3f);
    float half = shown(0.5f);
    // The weight is a floor for the share, not the share itself: a body far from its pose may draw
    // the bone further than half way, but not all the way.
    EXPECT_GT(half, 0.5f - 1e-3f);
    EXPECT_LT(half, 1.0f);
    // Lying almost a metre from its pose, it is shown nearly where it lies even at 0.8.
    EXPECT_GT(shown(0.8f), 0.9f);
}

TEST_F(ActiveRagdollTest, ABonesBodyContactsReachTheBone) {
    // The log sits on the bone's object, not on the body's, so a tag gets here only if the ragdoll
    // passes the contact on.
    auto& log = limb->AddComponent<ContactLog>();
    ragdoll->SetMode(RagdollMode::Active);
    ragdoll->pinWeight = 0.0f;
    Seconds(1.5);
    EXPECT_NE(std::find(log.tags.begin(), log.tags.end(), "ground"), log.tags.end());
}

TEST_F(ActiveRagdollTest, APinnedBodyFollowsATeleportedModelWithoutFlying) {
    ragdoll->pinWeight = 1.0f;
    ragdoll->mappingWeight = 1.0f;
    Seconds(0.5);
    model.SetPosition({8.0f, 0.0f, 0.0f});
    // No frame runs between the move and the switch. Dragged over 8 units in the half second, the
    // bodies would average 16 units a second, far above the limit of 3 below.
    ragdoll->SetMode(RagdollMode::Active);
    Seconds(0.5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(ragdoll->TargetError(i), 0.1f) << i;
        EXPECT_LT(glm::length(ragdoll->GetBody(i)->GetVelocity()), 3.0f) << i;
    }
}

TEST_F(ActiveRagdollTest, DestroyingTheModelTakesItsBodiesAway) {
    Frames(3);
    // Held as a reference, since a plain pointer could not be asked whether its object still
    // exists.
    ObjectRef body = ragdoll->GetBodyObject(1)->GetRef();
    GetScene().Destroy(model);
    Frames(2);
    EXPECT_EQ(GetScene().Resolve(body), nullptr);
    EXPECT_EQ(World().BodyCount(), 0u);
}

} // namespace

TEST_F(ActiveRagdollTest, AShownBodysBonesAreDrawnWithItBetweenFixedSteps) {
    engine.RecordStepMotion();
    ragdoll->SetMode(RagdollMode::Active);
    ragdoll->pinWeight = 0.0f; // falling freely, shown where it falls
    ragdoll->mappingWeight = 1.0f;
    // Lets the fall gather speed, so that the drawn and the stepped positions differ measurably.
    Frames(12);
    PoseSnapshot poses;
    int drawnBehind = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        poses.Capture(engine);
        Object& body = *ragdoll->GetBodyObject(0);
        // Checks the objects themselves; the two checks after it compare the captured poses, which
        // may lie between steps.
        ASSERT_LT(glm::distance(base->GetPosition(), body.GetPosition()), 1e-4f);
        EXPECT_LT(glm::distance(poses.Position(*base), poses.Position(body)), 1e-4f) << frame;
        // The limb under the base, and its own body, go the same way.
        EXPECT_LT(glm::distance(poses.Position(*limb), poses.Position(*ragdoll->GetBodyObject(1))), 1e-4f)
            << frame;
        // The body falls, so a drawn position above the current one is an earlier point of its
        // path.
        drawnBehind += poses.Position(*base).y > base->GetPosition().y + 1e-4f ? 1 : 0;
    }
    // Falling, it is drawn a little above where the last step left it on most frames.
    EXPECT_GE(drawnBehind, 8);
}
