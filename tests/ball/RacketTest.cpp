// The racket's knock-out fall: it leaves the hand as a body of its own, shatters on its first
// contact low enough, leaves one broken racket behind and goes back to the hand at zero scale.

#include "ball/Racket.h"

#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "scene/PoolItems.h"
#include "support/EngineFixture.h"
#include "support/HookRecorder.h"
#include "support/VectorExpect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace {

using Platform::Object;
using Platform::Vec3;
using Project::Scripts::Racket;

// Follows a racket from the hand through its jump, fall, contact and return. The fixture builds a
// ground floor, a hand under a root, a racket with a trigger box, and a pool whose broken rackets
// write to a journal, so counting journal entries tells how often the racket shattered. Tests
// start a fall with RacketJump or JumpFrom, let time pass or call OnContact themselves, then look
// at the parent, scale, body and journal. A break leaves the racket at zero scale, so a test that
// goes on to another fall restores the in-hand scale first.
bool SameRotation(Platform::Quat a, Platform::Quat b) {
    // A quaternion and its negative describe the same turn, so the sign of the dot product is
    // dropped. The limit lets through a difference of about 1.6 degrees.
    return std::fabs(glm::dot(a, b)) > 0.9999f;
}

class RacketFall : public Support::EngineFixture {
protected:
    RacketFall() {
        Object& floor = Make("Floor");
        floor.tag = "ground";
        // The box is 1 high, so its top lies at height 0.
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Platform::BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));

        group = &Make("Side");
        Object& root = Make("Root", group);
        root.SetPosition({0.0f, 0.0f, 2.0f});
        hand = &Make("Hand", &root);
        // With the root at z 2 the hand hangs at (0.3, 1.2, 2) in the world; JumpFrom keeps that x
        // and z and changes only the height.
        hand->SetLocalPosition({0.3f, 1.2f, 0.0f});
        hand->SetLocalEulerAngles(HandEuler);

        object = &Make("Racket", hand);
        object->SetLocalScale(Vec3(InHandScale));
        object->AddComponent<Platform::BoxCollider>(Vec3(1.1f, 2.4f, 0.25f), Vec3(0.0f, 1.05f, 0.0f))
            .SetTrigger(true);
        racket = &object->AddComponent<Racket>();
        // Must equal the name of the pool item added below, which is also the name BrokenOut
        // searches for.
        racket->brokenRacketTemplate = "Broken";
        engine.Pools()
            .CreatePool(Project::Scripts::PoolItems::Debris)
            .AddItem("Broken", [this](Platform::Scene& scene, Object& parent) -> Object& {
                Object& made = scene.CreateObject("Broken", &parent);
                made.AddComponent<Support::HookRecorder>(journal, "broken");
                return made;
            });
    }

    // Broken rackets taken out of the pool so far.
    size_t Shattered() const {
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), "broken:enable"));
    }
    Object* BrokenOut() const {
        // Only direct children of the group are searched, so a broken racket left under another
        // parent gives null.
        for (Object* child : group->Children()) {
            if (child->name == "Broken") {
                return child;
            }
        }
        return nullptr;
    }

    Object& Ledge(float top) {
        Object& ledge = Make("Ledge");
        // The box is 1 high, so its centre sits half a unit below the wanted top. Unlike the floor
        // it carries no tag, so a break on it cannot depend on the ground tag.
        ledge.SetPosition({0.0f, top - 0.5f, 0.0f});
        ledge.AddComponent<Platform::BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));
        return ledge;
    }
    // Jumps from the hand raised to `height` and falls for `seconds`.
    void JumpFrom(float height, double seconds) {
        // The hand has to be in place before the jump, since the racket starts falling from the
        // hand's position.
        hand->SetPosition({0.3f, height, 2.0f});
        racket->RacketJump(group, hand);
        Seconds(seconds);
    }
    bool IsBack() const { return object->GetParent() == hand; }

    static constexpr float InHandScale = 0.3184173f;
    // Three different angles, so that swapped axes would show in the rotation check.
    static constexpr Vec3 HandEuler{10.0f, 20.0f, 30.0f};
    Object* group = nullptr;
    Object* hand = nullptr;
    Object* object = nullptr;
    Racket* racket = nullptr;
    std::vector<std::string> journal;
};

TEST_F(RacketFall, LeavesTheHandAsABodyOfMassTwoTurnedFromTheHandsAngles) {
    hand->SetPosition({0.3f, 5.0f, 2.0f});
    const Vec3 handPosition = hand->GetPosition();
    racket->RacketJump(group, hand);

    EXPECT_EQ(object->GetParent(), group);
    Support::ExpectNear(object->GetPosition(), handPosition);
    const Vec3 e = HandEuler;
    // With the hand at (10, 20, 30) the expected angles are (83.877, 188.045, -1.96101). They are
    // compared as rotations because different angle triples can describe the same turn.
    EXPECT_TRUE(SameRotation(object->GetRotation(),
                             Platform::EulerToQuat({93.877f - e.x, 208.045f - e.y, 28.03899f - e.z})));
    auto* body = racket->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsInWorld());
    EXPECT_FLOAT_EQ(body->GetMass(), 2.0f);
    EXPECT_FALSE(object->GetComponent<Platform::BoxCollider>()->IsTrigger());
    EXPECT_EQ(racket->GetHandToReturnTo(), hand);

    Seconds(0.3);
    EXPECT_LT(object->GetPosition().y, handPosition.y - 0.2f) << "it falls from rest";
    // A sideways push at the start would show here as drift in x.
    EXPECT_NEAR(object->GetPosition().x, handPosition.x, 0.01f);
    EXPECT_EQ(Shattered(), 0u);
}

// Where the first contact happens decides: above 3.0 the racket lies there whole, still a body.
TEST_F(RacketFall, BreaksOnlyOnAContactAtAHeightOfThreeOrLess) {
    struct Case {
        float ledgeTop;
        bool breaks;
    };
    for (const Case& c : {Case{4.0f, false}, Case{2.5f, true}}) {
        SCOPED_TRACE(c.ledgeTop);
        Object& ledge = Ledge(c.ledgeTop);
        JumpFrom(c.ledgeTop + 1.0f, 1.5);
        EXPECT_EQ(racket->HasBroke(), c.breaks);
        EXPECT_EQ(Shattered(), c.breaks ? 1u : 0u);
        EXPECT_EQ(racket->IsFalling(), !c.breaks);
        EXPECT_EQ(IsBack(), c.breaks);
        if (!c.breaks) {
            EXPECT_GT(object->GetPosition().y, 3.0f) << "resting on the ledge";
            EXPECT_NEAR(object->GetLossyScale().x, InHandScale, 1e-4f) << "whole";
        }
        // Clears up after either outcome: the reset fetches a whole racket off the ledge, the
        // scale undoes the zero left by a break, and the emptied journal lets Shattered count from
        // 0 again.
        GetScene().Destroy(ledge);
        racket->ResetRacket();
        object->SetLocalScale(Vec3(InHandScale));
        journal.clear();
        Frames(1);
    }
}

TEST_F(RacketFall, KeepsFallingAfterAHighContactAndBreaksOnTheGround) {
    Object& ledge = Ledge(4.0f);
    JumpFrom(5.0f, 1.0);
    ASSERT_FALSE(racket->HasBroke());
    // Takes away the support, so the next contact is the floor at height 0. The high contact
    // before it must not have used up the fall's one break.
    ledge.SetActive(false);
    Seconds(1.5);
    EXPECT_TRUE(racket->HasBroke());
    ASSERT_EQ(Shattered(), 1u);
}

TEST_F(RacketFall, ShattersIntoOneBrokenRacketWhereItLayAndReturnsToTheHandAtScaleZero) {
    JumpFrom(1.5f, 1.5);
    ASSERT_TRUE(racket->HasBroke());
    ASSERT_EQ(Shattered(), 1u);
    Object* made = BrokenOut();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), group);
    EXPECT_LT(made->GetPosition().y, 0.5f) << "at the racket's place on the floor";
    EXPECT_NEAR(made->GetPosition().x, 0.3f, 0.3f);

    EXPECT_TRUE(IsBack());
    // The racket was created at the hand's origin without a turn of its own, so this position and
    // the rotation below can only come from the return.
    Support::ExpectNear(object->GetLocalPosition(), {0.00124f, 0.001f, 0.0063f});
    EXPECT_TRUE(SameRotation(object->GetLocalRotation(), Platform::EulerToQuat({0.0f, 97.0f, 90.0f})));
    Support::ExpectNear(object->GetLocalScale(), Vec3(0.0f), 0.0f);
    EXPECT_TRUE(object->GetComponent<Platform::BoxCollider>()->IsTrigger());
    ASSERT_NE(racket->GetBody(), nullptr);
    EXPECT_FALSE(racket->GetBody()->IsEnabled()) << "the body is switched off";
    EXPECT_FALSE(racket->GetBody()->IsInWorld());

    // Nothing carries it off the hand any more.
    hand->SetPosition({-1.0f, 1.0f, 3.0f});
    // A body still at work would move the racket by itself during this time instead of letting it
    // follow the hand.
    Seconds(0.5);
    EXPECT_TRUE(IsBack());
    Support::ExpectNear(object->GetPosition(), hand->TransformPoint({0.00124f, 0.001f, 0.0063f}), 1e-3f);
    EXPECT_EQ(Shattered(), 1u);
}

TEST_F(RacketFall, ASecondContactOfTheSameFallIsIgnored) {
    hand->SetPosition({0.3f, 1.0f, 2.0f});
    racket->RacketJump(group, hand);
    Platform::Contact ground;
    ground.other = GetScene().Find("Floor");
    // Called directly and twice with no frame between, so both contacts belong to one fall and the
    // second meets a racket already broken.
    racket->OnContact(ground);
    racket->OnContact(ground);
    EXPECT_EQ(Shattered(), 1u);
    // Several physics steps in one frame: the body it had must not carry it off the hand.
    engine.Step(0.1f);
    EXPECT_TRUE(IsBack());
    Support::ExpectNear(object->GetLocalPosition(), {0.00124f, 0.001f, 0.0063f});

    // The next fall breaks again.
    object->SetLocalScale(Vec3(InHandScale));
    racket->RacketJump(group, hand);
    // The new jump clears the broken state; without that the next contact would be ignored like
    // the second one above.
    EXPECT_FALSE(racket->HasBroke());
    racket->OnContact(ground);
    EXPECT_EQ(Shattered(), 2u);
}

// In the hand the racket is a trigger: pieces flying through it are no fall's contact.
TEST_F(RacketFall, ContactsInTheHandDoNotBreakIt) {
    Object& piece = Make("Piece");
    // Starts half a unit above a point inside the racket's box, so that it drops through the
    // trigger on its way to the floor.
    piece.SetPosition(object->TransformPoint({0.0f, 1.0f, 0.0f}) + Vec3(0.0f, 0.5f, 0.0f));
    piece.AddComponent<Platform::BoxCollider>(Vec3(0.1f));
    piece.AddComponent<Platform::RigidBody>();
    Seconds(1.0);
    EXPECT_LT(piece.GetPosition().y, 0.5f) << "it passed through";
    EXPECT_FALSE(racket->HasBroke());
    EXPECT_TRUE(IsBack());
    EXPECT_FLOAT_EQ(object->GetLocalScale().x, InHandScale);
    EXPECT_EQ(Shattered(), 0u);
}

TEST_F(RacketFall, ResettingWithoutABodyOrBeforeAnyJumpIsHarmless) {
    racket->ResetRacket();
    EXPECT_TRUE(IsBack());
    EXPECT_FLOAT_EQ(object->GetLocalScale().x, InHandScale);

    // Back to the hand mid-fall: the body goes, the racket keeps its scale.
    hand->SetPosition({0.3f, 4.0f, 2.0f});
    racket->RacketJump(group, hand);
    Seconds(0.1);
    racket->ResetRacket();
    // The second call finds the racket already in the hand and must leave its parent and scale
    // alone.
    racket->ResetRacket();
    EXPECT_TRUE(IsBack());
    EXPECT_FALSE(racket->IsFalling());
    Frames(1);
    EXPECT_FALSE(racket->GetBody()->IsInWorld());
    EXPECT_NEAR(object->GetLossyScale().x, InHandScale, 1e-4f);
}

// One body for the racket's whole life: off in the hand, on for each fall. Every fall from the
// same hand starts from rest and follows the same path, whatever the last one left in the body.
TEST_F(RacketFall, KeepsOneBodyAndEveryFallStartsFromRest) {
    // Taken before the first fall, so the comparison after each fall would reveal a replaced body.
    Platform::RigidBody* body = racket->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsEnabled()) << "off in the hand";
    EXPECT_FALSE(body->IsInWorld());
    std::vector<Vec3> paths[2];
    for (std::vector<Vec3>& path : paths) {
        hand->SetPosition({0.3f, 2.5f, 2.0f});
        // Time left over from earlier frames would shift the physics steps against the frames, and
        // the two paths would differ though both falls are alike.
        engine.time.fixedAccumulator = 0.0;
        racket->RacketJump(group, hand);
        // The racket breaks within these 60 frames, so the paths cover the fall, the break and the
        // first frames back in the hand.
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            path.push_back(object->GetPosition());
        }
        ASSERT_TRUE(racket->HasBroke());
        // The pointer check below would miss a second body added beside the first, so the
        // components are counted as well.
        EXPECT_EQ(std::count_if(object->Components().begin(), object->Components().end(),
                                [](const auto& component) {
                                    return dynamic_cast<Platform::RigidBody*>(component.get()) != nullptr;
                                }),
                  1);
        EXPECT_EQ(racket->GetBody(), body) << "the same body";
        EXPECT_FALSE(body->IsInWorld());
        // Without this the second fall would begin with a racket of zero size and could not repeat
        // the first path.
        object->SetLocalScale(Vec3(InHandScale));
        Frames(1);
    }
    ASSERT_EQ(paths[0].size(), paths[1].size());
    for (size_t i = 0; i < paths[0].size(); ++i) {
        Support::ExpectNear(paths[1][i], paths[0][i], 1e-4f);
    }
    EXPECT_EQ(Shattered(), 2u);
}

} // namespace
