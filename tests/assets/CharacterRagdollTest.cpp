#include "assets/CharacterRig.h"
#include "platform/animation/AnimationEventTable.h"
#include "platform/animation/Animator.h"
#include "platform/core/TweenEngine.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Platform;
using namespace Project::Scripts;

namespace {

// What the spine relay of the game hears: the tag of each thing its body touches, and when.
class SpineContacts final : public Component {
public:
    std::vector<std::pair<std::string, double>> touches;
    void OnContact(const Contact& contact) override {
        touches.emplace_back(contact.other->tag, GetTime().time);
    }
};

// A court floor tagged "ground" and a playing character standing on it, its ragdoll active as
// after a level's set-up.
class CharacterRagdollTest : public Support::EngineFixture {
protected:
    CharacterRagdollTest() : root(Make("PlayerRoot")), character(Make("Player", &root)) {
        Object& floor = Make("Floor");
        floor.tag = "ground";
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>(Vec3(30.0f, 1.0f, 30.0f));
        rig = CharacterRig::Build(character);
        root.SetPosition({0.0f, 0.0f, 1.0f});
        spine = &rig.spine->AddComponent<SpineContacts>();
        Ragdoll().SetMode(RagdollMode::Active);
        Ragdoll().mappingWeight = 0.8f;
        Ragdoll().pinWeight = 0.6f;
    }

    ActiveRagdoll& Ragdoll() { return *rig.ragdoll; }
    static void Record(void* self, const AnimationEvent& event) {
        static_cast<CharacterRagdollTest*>(self)->events.push_back(event.name);
    }
    Object& SpineBody() { return *Ragdoll().GetBodyObject(Ragdoll().FindBody(CharacterRig::Spine)); }
    float LargestTargetError() {
        float largest = 0.0f;
        for (size_t i = 0; i < Ragdoll().BodyCount(); ++i) {
            largest = std::max(largest, Ragdoll().TargetError(static_cast<int>(i)));
        }
        return largest;
    }
    void GameSeconds(double seconds) {
        double until = engine.time.time + seconds;
        while (engine.time.time + 1e-9 < until) {
            Frames(1);
        }
    }

    Object& root;
    Object& character;
    CharacterRigParts rig;
    SpineContacts* spine = nullptr;
    std::vector<std::string> events;
};

TEST_F(CharacterRagdollTest, WithPinPointOneAThrownBodyFallsToTheFloorAndItsSpineLands) {
    struct Case {
        const char* what;
        float timeScale;
        float fixedStep;
    };
    const Case cases[] = {{"normal speed", 1.0f, 0.02f}, {"slow motion", 0.4f, 0.008f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A level's set-up: back on the animated pose at the start, then active again.
        engine.time.timeScale = 1.0f;
        engine.time.fixedDeltaTime = 0.02f;
        Ragdoll().SetMode(RagdollMode::Kinematic);
        root.SetPosition({0.0f, 0.0f, 1.0f});
        rig.animator->SetTrigger("Idle");
        GameSeconds(0.25);
        Ragdoll().SetMode(RagdollMode::Active);
        Ragdoll().mappingWeight = 0.8f;
        Ragdoll().pinWeight = 0.6f;
        GameSeconds(1.5);
        ASSERT_LT(LargestTargetError(), 0.15f);

        // The knock-out as the game plays it.
        engine.time.timeScale = c.timeScale;
        engine.time.fixedDeltaTime = c.fixedStep;
        spine->touches.clear();
        rig.animator->SetTrigger("HitByBall");
        Ragdoll().mappingWeight = 1.0f;
        Ragdoll().pinWeight = 0.1f;
        engine.Tweens().Jump(root, {1.0f, 5.5f, 3.0f}, 1.2f, 1, 0.65f);
        double start = engine.time.time;
        float highest = 0.0f;
        double landed = -1.0;
        while (engine.time.time - start < 2.0 && landed < 0.0) {
            Frames(1);
            float height = SpineBody().GetPosition().y;
            highest = std::max(highest, height);
            for (const auto& [tag, when] : spine->touches) {
                if (tag == "ground" && highest > 1.5f && landed < 0.0) {
                    landed = when - start;
                }
            }
        }
        EXPECT_GT(highest, 2.0f); // thrown, not collapsed where it stood
        EXPECT_GE(landed, 0.0) << "no landing within 2 s of game time";
        EXPECT_LT(SpineBody().GetPosition().y, 0.6f);
        EXPECT_GT(root.GetPosition().y, 5.0f); // the root hangs where the flight ended
        // The shown pose is the simulated one: the spine bone lies where its body does.
        Frames(1);
        EXPECT_LT(glm::length(rig.spine->GetPosition() - SpineBody().GetPosition()), 0.05f);
        rig.animator->SetTrigger("GetUp");
    }
}

TEST_F(CharacterRagdollTest, WithPinPointSixItStandsAndPlaysItsClips) {
    GameSeconds(2.0);
    EXPECT_LT(LargestTargetError(), 0.12f);
    Object& head = *Ragdoll().GetBodyObject(Ragdoll().FindBody(CharacterRig::Head));
    EXPECT_GT(head.GetPosition().y, 1.35f);

    // A walk of 3 m across in a second, then a serve.
    rig.animator->SetBool("Moving", true);
    rig.animator->SetBool("Right", true);
    engine.Tweens().Move(root, root.GetPosition() + Vec3(-3.0f, 0.0f, 0.0f), 1.0f);
    GameSeconds(1.0);
    EXPECT_LT(LargestTargetError(), 0.3f);
    rig.animator->SetBool("Moving", false);
    GameSeconds(0.4);
    EXPECT_LT(LargestTargetError(), 0.12f);
    rig.animator->SetTrigger("Serve");
    // The trunk keeps to its pose through the serve; head and arms, whipped round by the toss and
    // the strike, trail a little.
    float trunk = 0.0f;
    float limbs = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        for (int i = 0; i < static_cast<int>(Ragdoll().BodyCount()); ++i) {
            float& worst = i < 2 ? trunk : limbs; // pelvis and torso come first
            worst = std::max(worst, Ragdoll().TargetError(i));
        }
    }
    EXPECT_LT(trunk, 0.1f);
    EXPECT_LT(limbs, 0.5f);
    GameSeconds(1.0);
    EXPECT_LT(LargestTargetError(), 0.12f);
    EXPECT_TRUE(spine->touches.empty() || spine->touches.back().first != "ground");
}

// A round as the characters play it: walk, serve, swing, knocked out and thrown, land, get up
// while the root still hangs where the flight ended, walk back, dance.
TEST_F(CharacterRagdollTest, AWholeRoundPlaysThroughWithEveryEventInOrder) {
    rig.animator->SetEventListener(this, &CharacterRagdollTest::Record);
    const Vec3 start = root.GetPosition();
    GameSeconds(1.0);

    rig.animator->SetBool("Right", true);
    rig.animator->SetBool("Moving", true);
    engine.Tweens().Move(root, start + Vec3(2.0f, 0.0f, 0.0f), 0.6f);
    GameSeconds(0.3);
    EXPECT_TRUE(rig.animator->IsInState("WalkRight"));
    GameSeconds(0.4);
    rig.animator->SetBool("Moving", false);
    rig.animator->SetTrigger("Serve");
    GameSeconds(1.0);
    rig.animator->SetTrigger("Hit right");
    GameSeconds(0.8);

    rig.animator->SetTrigger("HitByBall");
    Ragdoll().mappingWeight = 1.0f;
    Ragdoll().pinWeight = 0.1f;
    engine.Tweens().Jump(root, start + Vec3(-1.0f, 5.5f, 6.0f), 1.2f, 1, 0.65f);
    spine->touches.clear();
    double thrown = engine.time.time;
    while (spine->touches.empty() && engine.time.time - thrown < 3.0) {
        Frames(1);
    }
    ASSERT_FALSE(spine->touches.empty());
    EXPECT_EQ(spine->touches.front().first, "ground");

    GameSeconds(0.65);
    rig.animator->SetTrigger("GetUp");
    engine.Tweens().Float(Ragdoll(), Ragdoll().mappingWeight, 0.8f, 0.25f);
    engine.Tweens().Float(Ragdoll(), Ragdoll().pinWeight, 0.6f, 0.25f);
    GameSeconds(1.1);
    // Shown on the floor where it lies, not part of the way up to where its root hangs.
    EXPECT_LT(rig.spine->GetPosition().y, 0.6f);
    rig.animator->SetBool("Moving", true);
    float walk = glm::length(root.GetPosition() - start) / 6.5f;
    engine.Tweens().Move(root, start, walk);
    GameSeconds(walk);
    rig.animator->SetBool("Moving", false);
    GameSeconds(1.5);
    EXPECT_LT(LargestTargetError(), 0.2f); // standing again at the start, pulled up from the floor

    rig.animator->SetTrigger("Dance2");
    GameSeconds(0.5);
    EXPECT_TRUE(rig.animator->IsInState("Dance2"));
    EXPECT_EQ(events,
              (std::vector<std::string>{"SpawnBall", "RacketHit", "ServeAnimationFinished", "RacketHit",
                                        "HitAnimFinished", "HitByBall", "GetUpAnimFinished"}));
}

} // namespace
