// The spine's landing relay: a contact with the ground, while its own character's knock-out jump is
// under way, is the landing; anything else is ignored.

#include "ball/Spine.h"

#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

namespace {

using Platform::Vec3;
using Project::Scripts::Spine;

enum class Owner { Player, Opponent, None };

class SpineLanding : public Support::SceneFixture {
protected:
    SpineLanding() {
        StartGame();
        Frames(1);
        game.audio->bodyHitGroundSfx = &ThudClip();
    }

    // Long enough to be still sounding when a case is checked.
    static const Platform::AudioClip& ThudClip() {
        static const Platform::AudioClip clip("thud", std::vector<float>(88200, 0.25f));
        return clip;
    }

    // Far under the court's floor, which is the ground itself: a surface, and a torso-sized body
    // dropped onto it.
    static constexpr float SurfaceTop = -20.0f;
    Spine& DropOnto(const std::string& tag, float x) {
        Platform::Object& surface = GetScene().CreateObject("Surface " + tag);
        surface.tag = tag;
        surface.SetPosition({x, SurfaceTop - 0.5f, 30.0f});
        surface.AddComponent<Platform::BoxCollider>(Vec3(2.0f, 1.0f, 2.0f));
        Platform::Object& torso = GetScene().CreateObject("Spine");
        torso.SetPosition({x, SurfaceTop + 0.4f, 30.0f});
        torso.AddComponent<Platform::BoxCollider>(Vec3(0.34f, 0.46f, 0.24f));
        torso.AddComponent<Platform::RigidBody>();
        return torso.AddComponent<Spine>();
    }
    bool Thudded() const {
        for (Platform::AudioSource* source : game.sfxSources) {
            // The body-hits-ground sound is the one effect at this volume.
            if (source->IsPlaying() && source->volume == 0.45f) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SpineLanding, RelaysOnlyAGroundContactToItsOwnArmedCharacter) {
    struct Case {
        const char* what;
        const char* tag;
        Owner owner;
        bool playerArmed;
        bool opponentArmed;
        bool lands;
    };
    const Case cases[] = {
        {"the player's landing", "ground", Owner::Player, true, false, true},
        {"the opponent's landing", "ground", Owner::Opponent, false, true, true},
        {"no jump under way", "ground", Owner::Player, false, false, false},
        {"not the ground", "topWall", Owner::Player, true, true, false},
        {"an untagged surface", "", Owner::Opponent, true, true, false},
        {"the other character's jump", "ground", Owner::Player, false, true, false},
        {"the other character's jump", "ground", Owner::Opponent, true, false, false},
        {"neither character set", "ground", Owner::None, true, true, false},
    };
    float x = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Platform::AudioSource* source : game.sfxSources) {
            source->Stop();
        }
        game.player->SetHasDoneGameOverJump(c.playerArmed);
        game.opponent->SetHasDoneGameOverJump(c.opponentArmed);
        Spine& spine = DropOnto(c.tag, x);
        x += 5.0f;
        spine.player = c.owner == Owner::Player ? game.player : nullptr;
        spine.opponent = c.owner == Owner::Opponent ? game.opponent : nullptr;
        Seconds(0.5);
        ASSERT_LT(spine.GetObject().GetPosition().y, SurfaceTop + 0.3f) << "it lay on the surface";
        EXPECT_EQ(Thudded(), c.lands);
        if (c.lands) {
            EXPECT_FALSE(c.owner == Owner::Player ? game.player->HasDoneGameOverJump()
                                                  : game.opponent->HasDoneGameOverJump())
                << "the recovery began";
        }
        // A character whose spine it is not keeps its jump armed.
        if (c.owner != Owner::Player) {
            EXPECT_EQ(game.player->HasDoneGameOverJump(), c.playerArmed);
        }
        if (c.owner != Owner::Opponent) {
            EXPECT_EQ(game.opponent->HasDoneGameOverJump(), c.opponentArmed);
        }
    }
}

TEST_F(SpineLanding, ALandingIsReportedOnce) {
    game.player->SetHasDoneGameOverJump(true);
    Spine& spine = DropOnto("ground", 20.0f);
    spine.player = game.player;
    Seconds(0.5);
    ASSERT_TRUE(Thudded());
    for (Platform::AudioSource* source : game.sfxSources) {
        source->Stop();
    }
    // Down again onto the ground: the jump is over, nothing is reported.
    spine.GetObject().SetPosition({20.0f, SurfaceTop + 0.6f, 30.0f});
    Seconds(0.5);
    ASSERT_LT(spine.GetObject().GetPosition().y, SurfaceTop + 0.3f);
    EXPECT_FALSE(Thudded());
}

} // namespace
