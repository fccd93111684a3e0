#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "support/EngineFixture.h"

#include <memory>

using namespace Platform;

namespace {

// A model with one bone and a hat on it, playing a loop that turns the bone 90 degrees about x
// and fires "Beat" early in each pass.
class AnimatorCulling : public Support::EngineFixture {
protected:
    AnimatorCulling() : model(Make("Model")), arm(Make("Arm", &model)), hat(Make("Hat", &model)) {
        auto& skeleton = model.AddComponent<Skeleton>();
        skeleton.AddBone(arm);
        arm.SetLocalPosition({0.0f, 0.1f, 0.0f});
        hat.SetLocalPosition({0.0f, 0.3f, 0.0f});
        // The hat is a child of the model, not of the arm, so only this attachment to bone 0 makes
        // it follow. Both positions are set beforehand and give the offset of 0.2.
        skeleton.Attach(hat, 0);
        auto clip = std::make_shared<AnimationClip>("Tilt", 1.0f, true);
        // A single key gives the same 90 degrees at every time, so one animated frame is enough to
        // turn the bone fully.
        clip->Rotation("Arm").Key(0.0f, {90.0f, 0.0f, 0.0f});
        clip->AddEvent("Beat", 0.01f);
        auto controller = std::make_shared<AnimatorController>("Tilt");
        controller->AddState("Tilt", clip);
        controller->Finish();
        animator = &model.AddComponent<Animator>();
        animator->SetController(controller);
    }

    // The listener is a plain function with a context pointer, so the fixture passes itself and
    // the count lands in its own member.
    static void Count(void* self, const AnimationEvent&) { ++static_cast<AnimatorCulling*>(self)->beats; }

    // The bone is either at 0 or at 90 degrees; 45 lies midway and leaves room for rounding both
    // ways.
    bool ArmTurned() const { return glm::degrees(glm::angle(arm.GetLocalRotation())) > 45.0f; }
    // The hat stood 0.2 above the bone; once the bone turned, it stands 0.2 along +z of it.
    bool HatFollowed() const { return (hat.GetPosition() - arm.GetPosition()).z > 0.1f; }

    Object& model;
    Object& arm;
    Object& hat;
    Animator* animator = nullptr;
    int beats = 0;
};

struct CullingCase {
    const char* name;
    AnimatorCullingMode mode;
    bool viewed;
    bool listened; // an event listener is set
    bool animates;
};

class AnimatorCullingCases : public AnimatorCulling, public ::testing::WithParamInterface<CullingCase> {};

TEST_P(AnimatorCullingCases, StandsStillOnlyWhenCulledUnseenAndUnheard) {
    const CullingCase& test = GetParam();
    animator->cullingMode = test.mode;
    if (test.listened) {
        animator->SetEventListener(this, &AnimatorCulling::Count);
    }
    engine.System<AnimationSystem>().SetViewed(test.viewed);
    Frames(3);
    EXPECT_EQ(ArmTurned(), test.animates);
    // A hat only shows: unseen, it stays where it was even on a bone that moves.
    EXPECT_EQ(HatFollowed(), test.animates && test.viewed);
    EXPECT_EQ(animator->NormalizedTime() > 0.0f, test.animates);
    if (test.listened) {
        EXPECT_EQ(beats, 1);
    }

    // Seen again, every animator plays on.
    engine.System<AnimationSystem>().SetViewed(true);
    Frames(1);
    EXPECT_TRUE(ArmTurned());
    EXPECT_TRUE(HatFollowed());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorCullingCases,
    ::testing::Values(CullingCase{"AlwaysUnseen", AnimatorCullingMode::AlwaysAnimate, false, false, true},
                      CullingCase{"CulledSeen", AnimatorCullingMode::CullCompletely, true, false, true},
                      CullingCase{"CulledUnseen", AnimatorCullingMode::CullCompletely, false, false, false},
                      CullingCase{"CulledUnseenWithEvents", AnimatorCullingMode::CullCompletely, false, true,
                                  true}),
    [](const ::testing::TestParamInfo<CullingCase>& testCase) { return std::string(testCase.param.name); });

// Unseen, the system visits only the animators that cannot be culled; what it visits must follow
// every change of that.
TEST_F(AnimatorCulling, UnseenACulledAnimatorThatGainsAListenerPlaysOnAndOneThatLosesItStops) {
    animator->cullingMode = AnimatorCullingMode::CullCompletely;
    engine.System<AnimationSystem>().SetViewed(false);
    Frames(2);
    ASSERT_FALSE(ArmTurned());

    animator->SetEventListener(this, &AnimatorCulling::Count);
    Frames(2);
    EXPECT_TRUE(ArmTurned());
    EXPECT_EQ(beats, 1);

    animator->ClearEventReceiver();
    const float stoppedAt = animator->NormalizedTime();
    Frames(2);
    EXPECT_EQ(animator->NormalizedTime(), stoppedAt);
}

TEST_F(AnimatorCulling, UnseenAnAnimatorDisabledOrDestroyedIsNoLongerVisited) {
    engine.System<AnimationSystem>().SetViewed(false);
    Frames(1);
    const float before = animator->NormalizedTime();
    animator->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(animator->NormalizedTime(), before);

    // Gone while unseen: the next pass must not reach it (the sanitizers see a stale one).
    animator->SetEnabled(true);
    model.RemoveComponent(*animator);
    Frames(3);
    EXPECT_EQ(engine.System<AnimationSystem>().Animators().size(), 0u);
}

} // namespace
