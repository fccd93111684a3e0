/*
 * Builds characters through CharacterRig::Build in a fixture scene and checks the parts it returns
 * against each other: bones, ragdoll bodies, clips, clothing parts, eyes and accessories. Checks
 * that depend on a pose or on time run frames first, because they read what the animators have
 * written by then. Most tests leave the ragdoll out by way of a small helper; those for the
 * close-up target and for the eyes use the default rig, which has one.
 */
#include "assets/CharacterRig.h"

#include "assets/AnimationTimings.h"
#include "assets/CharacterClips.h"
#include "assets/CrowdClips.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <set>
#include <string>

using namespace Platform;
using namespace Project::Scripts;

namespace {

// Only the ragdoll flag and the controller differ from a default definition. Called without an
// argument, it leaves the controller null.
CharacterRigDef WithoutRagdoll(std::shared_ptr<const AnimatorController> controller = nullptr) {
    CharacterRigDef def;
    def.ragdoll = false;
    def.controller = std::move(controller);
    return def;
}

class CharacterRigTest : public Support::EngineFixture {};

TEST_F(CharacterRigTest, TheCloseUpPathReachesARagdollBoneWhateverTheBuilderAddsAround) {
    struct Case {
        const char* what;
        int childrenBefore; // added to the character object before the rig
        int childrenAfter;
    };
    // The counts put the rig at different places among the character's children. In "both" two
    // objects come before it and three after, so a path that relied on the rig being the first or
    // the last child would fail here.
    const Case cases[] = {{"alone", 0, 0}, {"markers first", 4, 0}, {"markers after", 0, 4}, {"both", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& root = Make("Root");
        Object& character = Make("Player", &root);
        for (int i = 0; i < c.childrenBefore; ++i) {
            Make("Before" + std::to_string(i), &character);
        }
        CharacterRigParts rig = CharacterRig::Build(character);
        for (int i = 0; i < c.childrenAfter; ++i) {
            Make("After" + std::to_string(i), &character);
        }
        Object* target = CharacterRig::FollowPath(character, CharacterRig::CloseUpPath);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target, rig.head);
        ASSERT_NE(rig.ragdoll, nullptr);
        // FindBody gives an index, so a negative result means that no ragdoll body bears the
        // target's name. The close-up has to aim at something the ragdoll moves, not merely at
        // some object that exists.
        EXPECT_GE(rig.ragdoll->FindBody(target->name), 0);
        // The next case makes a Root and a Player with the same names, so this pair is taken down
        // and a frame is run before it starts.
        GetScene().Destroy(root);
        Frames(1);
    }
}

TEST_F(CharacterRigTest, EveryClipTrackNamesABoneOfTheRig) {
    Object& character = Make("Visitor");
    CharacterRigParts rig = CharacterRig::Build(character, WithoutRagdoll());
    auto* eyes = rig.eyes->GetObject().GetComponent<Skeleton>();
    ASSERT_NE(eyes, nullptr);
    for (const auto& controller :
         {CharacterClips::Controller(), CrowdClips::Controller(), CrowdClips::BlinkController()}) {
        for (const auto& clip : controller->Clips()) {
            for (const ClipTrack& track : clip->Tracks()) {
                // The eyes have a Skeleton of their own beside the body's, and the three
                // controllers between them animate both. A track passes if either skeleton knows
                // its bone name.
                bool found = rig.skeleton->FindBone(track.bone) != Skeleton::NoBone ||
                             eyes->FindBone(track.bone) != Skeleton::NoBone;
                EXPECT_TRUE(found) << clip->name << " animates " << track.bone;
            }
        }
    }
}

TEST_F(CharacterRigTest, TheBodySlotsDressEveryPartThatWearsThem) {
    Object& first = Make("First");
    Object& second = Make("Second");
    CharacterRigParts a = CharacterRig::Build(first, WithoutRagdoll());
    CharacterRigParts b = CharacterRig::Build(second, WithoutRagdoll());
    // The position in this list is the slot number: the checks below look up outfit[part.slot], so
    // the order of the names must match the slot order of CharacterBody.
    std::vector<std::shared_ptr<Material>> outfit;
    for (const char* name : {"Pants", "Shirt", "Skin", "Shoes"}) {
        outfit.push_back(std::make_shared<Material>(name));
    }
    a.body->SetSharedMaterials(outfit);
    // A set, because several parts may wear the same slot. Its size reaches SlotCount only if
    // every slot is worn by at least one part.
    std::set<size_t> slotsWorn;
    for (const CharacterBody::Part& part : a.body->Parts()) {
        EXPECT_EQ(part.renderer->SharedMaterial(0), outfit[part.slot]);
        slotsWorn.insert(part.slot);
    }
    EXPECT_EQ(slotsWorn.size(), CharacterBody::SlotCount);

    // An instance tints one body only, on every part of that slot.
    a.body->GetMaterial(CharacterBody::ShirtSlot).color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
    // The shared material must still be white: GetMaterial has to give this body its own instance
    // rather than hand out the one in the outfit.
    EXPECT_EQ(outfit[CharacterBody::ShirtSlot]->color, Vec4(1.0f));
    for (const CharacterBody::Part& part : a.body->Parts()) {
        if (part.slot == CharacterBody::ShirtSlot) {
            EXPECT_EQ(part.renderer->SharedMaterial(0)->color, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    // The second body was never given the outfit, so none of its parts may hold a material that
    // the first one wears in the same slot.
    for (const CharacterBody::Part& part : b.body->Parts()) {
        EXPECT_NE(part.renderer->SharedMaterial(0), a.body->SharedMaterial(part.slot));
    }
}

TEST_F(CharacterRigTest, EyesBlinkOnlyWhileViewedAndThePlayingBodyAnimatesRegardless) {
    Object& character = Make("Player");
    CharacterRigParts rig = CharacterRig::Build(character);
    Object& eye = *rig.eyes->GetObject().FindChild(CharacterRig::LeftEye);
    auto lowestLid = [&] {
        float lowest = 1.0f;
        // Watches for BlinkLength of engine time and keeps the smallest vertical scale seen. It
        // starts from 1.0, the open eye, so a result of exactly 1.0 means that the lid never went
        // down.
        for (double until = engine.time.time + AnimationTimings::BlinkLength; engine.time.time < until;) {
            Frames(1);
            lowest = std::min(lowest, eye.GetLocalScale().y);
        }
        return lowest;
    };
    engine.System<AnimationSystem>().SetViewed(false);
    EXPECT_FLOAT_EQ(lowestLid(), 1.0f) << "nobody watches: the eyes stand still";
    // Relies on the frames that lowestLid has just run; without them the animator would have had
    // no time to advance.
    EXPECT_GT(rig.animator->NormalizedTime(), 0.0f) << "the body plays on: game code waits on it";
    engine.System<AnimationSystem>().SetViewed(true);
    EXPECT_LT(lowestLid(), 0.3f);
}

TEST_F(CharacterRigTest, AccessoriesFollowTheHead) {
    Object& character = Make("Visitor");
    CharacterRigParts rig = CharacterRig::Build(character, WithoutRagdoll());
    Frames(1);
    Object& hat = *rig.hats[0];
    // The hat's place is kept in the head's own space, where it stays constant however the head
    // moves or turns. The frame before it lets the first pose settle the bones.
    Vec3 offset = rig.head->InverseTransformPoint(hat.GetPosition());
    rig.animator->Play("Sad1", 1.0f); // head bowed
    Frames(1);
    // Proves that the head really left its upright place. If the pose had not changed, the
    // comparison of offsets below would hold for a hat that follows nothing.
    EXPECT_GT(glm::length(rig.head->GetPosition() - Vec3(0.0f, 1.39f, 0.0f)), 0.05f);
    EXPECT_LT(glm::length(rig.head->InverseTransformPoint(hat.GetPosition()) - offset), 1e-4f);
}

} // namespace
