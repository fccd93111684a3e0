// Colour cues on the game scene: the hit-zone markers of both characters also differ by shape (a
// light ring on the racket's, a dark cross on each body marker) while the setting is on, and only then.

#include "ball/Indicator.h"
#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "scene/GameSceneFixture.h"

namespace {

using Project::Scripts::CharacterParts;
using Project::Scripts::GameController;
using Project::Scripts::Indicator;
using Project::Scripts::MoreSettings;

class ColourCues : public ContentTest::GameSceneFixture {
protected:
    ColourCues() {
        BuildScene();
        Seconds(1.0);
        controller = parts.gameController->GetComponent<GameController>();
    }
    void SetCues(bool on) {
        MoreSettings more;
        more.colourCues = on;
        controller->SetMoreSettings(more);
        Frames(1);
    }
    GameController* controller = nullptr;
};

float Luminance(const Platform::Vec4& colour) {
    return 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
}

TEST_F(ColourCues, TheMarkersGainTheirShapesOnlyWhileTheSettingIsOn) {
    for (const CharacterParts* character : {&parts.player, &parts.opponent}) {
        const Indicator* indicator = character->indicator->GetComponent<Indicator>();
        ASSERT_NE(indicator, nullptr);
        EXPECT_FALSE(indicator->ColourCuesShown());
        for (Platform::Object* cue : character->colourCues) {
            EXPECT_FALSE(cue->IsActiveSelf());
        }
    }

    SetCues(true);
    for (const CharacterParts* character : {&parts.player, &parts.opponent}) {
        EXPECT_TRUE(character->indicator->GetComponent<Indicator>()->ColourCuesShown());
        // Under the racket's marker a ring, under each body marker a cross.
        const Platform::Object* markers[] = {
            &character->indicatorGoodFront->GetObject(), &character->indicatorBadBack->GetObject(),
            &character->indicatorBadLeft->GetObject(), &character->indicatorBadRight->GetObject()};
        for (size_t i = 0; i < character->colourCues.size(); ++i) {
            Platform::Object* cue = character->colourCues[i];
            SCOPED_TRACE(cue->name + " " + std::to_string(i));
            EXPECT_TRUE(cue->IsActiveInHierarchy());
            EXPECT_EQ(cue->GetParent(), markers[i]) << "it grows and shrinks with its marker";
            const auto* renderer = cue->GetComponent<Platform::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->mesh->name, i == 0 ? "CueRing" : "CueCross");
        }
        // Light over the good marker, dark over the bad: apart in lightness, not only in hue.
        const float ring = Luminance(
            character->colourCues[0]->GetComponent<Platform::MeshRenderer>()->SharedMaterial()->color);
        const float cross = Luminance(
            character->colourCues[1]->GetComponent<Platform::MeshRenderer>()->SharedMaterial()->color);
        EXPECT_GT(ring - cross, 0.6f);
    }

    SetCues(false);
    for (Platform::Object* cue : parts.player.colourCues) {
        EXPECT_FALSE(cue->IsActiveSelf());
    }
}

} // namespace
