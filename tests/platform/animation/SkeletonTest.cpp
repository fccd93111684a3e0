#include "platform/animation/Skeleton.h"

#include "PendulumRagdoll.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

#include <optional>
#include <string>

using namespace Platform;

namespace {

// A swaying limb below a base bone, over a floor. Two followers ride the limb; a mount rides the
// base and carries a bone of its own, the tip, which a badge follows: the badge's bone moves when
// the mount does, within the same pass.
class SkeletonAttachments : public Support::EngineFixture {
protected:
    SkeletonAttachments()
        : model(Make("Model")), base(Make("Base", &model)), limb(Make("Limb", &base)),
          mount(Make("Mount", &model)), tip(Make("Tip", &mount)), hat(Make("Hat", &model)),
          feather(Make("Feather", &model)), badge(Make("Badge", &model)) {
        Object& floor = Make("Floor");
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));

        base.SetLocalPosition({0.0f, 1.0f, 0.0f});
        limb.SetLocalPosition({0.0f, -0.1f, 0.0f});
        mount.SetLocalPosition({0.0f, 1.2f, 0.0f});
        tip.SetLocalPosition({0.2f, 0.0f, 0.0f});
        hat.SetLocalPosition({0.0f, 0.6f, 0.1f});
        feather.SetLocalPosition({0.1f, 0.5f, 0.0f});
        badge.SetLocalPosition({0.3f, 1.3f, 0.0f});
        skeleton = &model.AddComponent<Skeleton>();
        skeleton->AddBone(base);
        skeleton->AddBone(limb);
        skeleton->AddBone(tip);
        Follow(mount, 0);
        Follow(hat, 1);
        Follow(feather, 1);
        Follow(badge, 2);

        auto controller = std::make_shared<AnimatorController>("Sway");
        auto sway = std::make_shared<AnimationClip>("Sway", 1.0f, true);
        sway->Rotation("Base").Key(0.0f, {0, -20, 0}).Key(0.5f, {0, 20, 0}).Key(1.0f, {0, -20, 0});
        sway->Rotation("Limb").Key(0.0f, {-30, 0, 0}).Key(0.5f, {30, 0, 0}).Key(1.0f, {-30, 0, 0});
        controller->AddState("Sway", sway);
        controller->Finish();
        model.AddComponent<Animator>().SetController(controller);
    }

    void Follow(Object& follower, int bone) {
        skeleton->Attach(follower, bone);
        followers.push_back({&follower, bone, Relative(skeleton->ModelPose(bone), follower)});
    }

    static BonePose Relative(const BonePose& bone, const Object& follower) {
        Quat turn = glm::inverse(bone.rotation);
        return {turn * (follower.GetLocalPosition() - bone.position), turn * follower.GetLocalRotation(),
                Vec3(1.0f)};
    }

    void AddRagdoll(RagdollMode mode, float pin, float mapping) {
        ActiveRagdollDef def = Testing::PendulumRagdoll();
        ragdoll = &model.AddComponent<ActiveRagdoll>(def);
        ragdoll->SetMode(mode);
        ragdoll->pinWeight = pin;
        ragdoll->mappingWeight = mapping;
    }

    // Every follower stands on its bone as the bone stands now, with the offset it had when attached.
    void ExpectEveryFollowerOnItsBone() {
        for (const Following& following : followers) {
            SCOPED_TRACE(following.follower->name);
            BonePose now = Relative(skeleton->ModelPose(following.bone), *following.follower);
            EXPECT_LT(glm::length(now.position - following.offset.position), 1e-4f);
            EXPECT_GT(std::abs(glm::dot(now.rotation, following.offset.rotation)), 1.0f - 1e-6f);
        }
    }

    struct Following {
        Object* follower;
        int bone;
        BonePose offset;
    };

    Object& model;
    Object& base;
    Object& limb;
    Object& mount;
    Object& tip;
    Object& hat;
    Object& feather;
    Object& badge;
    Skeleton* skeleton = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
    std::vector<Following> followers;
};

struct PoseCase {
    const char* name;
    std::optional<RagdollMode> ragdoll; // none: the animation alone poses the bones
    float pin;
    float mapping; // 1 with a limp body: the bones are shown where the body falls, not as animated
};

class SkeletonAttachmentCases : public SkeletonAttachments, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(SkeletonAttachmentCases, FollowersStandOnTheirBonesAsShownAfterThePass) {
    const PoseCase& test = GetParam();
    if (test.ragdoll) {
        AddRagdoll(*test.ragdoll, test.pin, test.mapping);
    }
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        ExpectEveryFollowerOnItsBone();
        if (HasFailure()) {
            FAIL() << "frame " << frame;
        }
    }
    if (test.ragdoll == RagdollMode::Active && test.mapping > 0.0f) {
        // The limp body fell: what the followers follow is the fallen pose, not the animated one.
        EXPECT_LT(base.GetPosition().y, 0.6f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, SkeletonAttachmentCases,
    ::testing::Values(PoseCase{"Animated", std::nullopt, 1.0f, 0.0f},
                      PoseCase{"Kinematic", RagdollMode::Kinematic, 1.0f, 0.0f},
                      PoseCase{"ActiveShowingTheAnimation", RagdollMode::Active, 0.6f, 0.0f},
                      PoseCase{"ActiveShowingTheBody", RagdollMode::Active, 0.0f, 1.0f}),
    [](const ::testing::TestParamInfo<PoseCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
