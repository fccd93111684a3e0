// Dressing the characters: the opponent takes the level's outfit at every set-up, each half of the
// court takes its character's colour, and the parts shown follow the outfit.

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "support/SceneFixture.h"

#include <string>

using namespace Project::Scripts;
using Platform::Vec3;

namespace {

// The tests dress characters through set-ups or by calling SetOutfit directly, then compare the
// materials and active parts with the outfit's fields. The court halves are shared materials found
// by name, so a tint made by one character can be read from here.
class Dressing : public Support::SceneFixture {
protected:
    // Gives the material the court itself uses, not a copy: a colour written through it is what
    // later dressing would overwrite.
    std::shared_ptr<Platform::Material> Court(const char* name) {
        return engine.System<Platform::MaterialLibrary>().Load(name);
    }
    // Returns the position of the active object, or -1 if none is, which matches the outfit's own
    // use of -1 for no hat or hair. A second active object is reported as a failure.
    static int ShownIndex(const std::vector<Platform::Object*>& objects) {
        int shown = -1;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->IsActiveSelf()) {
                EXPECT_EQ(shown, -1) << "at most one is shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
};

TEST_F(Dressing, TheOpponentWearsTheLevelsOutfitAndTintsItsHalfAtEverySetUp) {
    levels = {LevelOf(1), LevelOf(2)};
    StartGame();
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const Outfit& worn = *levels[static_cast<size_t>(level)].character;
        ModifyOutfit& dress = *game.opponentOutfit;
        EXPECT_EQ(dress.outfit, levels[static_cast<size_t>(level)].character);
        EXPECT_EQ(Court("CourtOpponentMat")->color, worn.outfitMainColor.ToVec4());
        EXPECT_EQ(Court("CourtPlayerMat")->color, playerLook->outfitMainColor.ToVec4())
            << "the player's half keeps";
        EXPECT_EQ(dress.character->SharedMaterial(CharacterBody::PantsSlot), worn.pants);
        EXPECT_EQ(dress.character->SharedMaterial(CharacterBody::ShirtSlot), worn.shirt);
        EXPECT_EQ(dress.character->SharedMaterial(CharacterBody::SkinSlot), worn.skin);
        EXPECT_EQ(dress.character->SharedMaterial(CharacterBody::ShoesSlot), worn.shoes);
        EXPECT_EQ(dress.racket->SharedMaterial(), worn.racket);
        EXPECT_EQ(ShownIndex(dress.hair), worn.hairType);
        EXPECT_EQ(ShownIndex(dress.hats), worn.hatType);
        // The hat number serves as an index here, so the outfits of this test must name a hat. A
        // -1 would turn into a huge size_t.
        EXPECT_EQ(dress.hatRenderers[static_cast<size_t>(worn.hatType)]->SharedMaterial(), worn.hatMat);
        // The hair material goes to all the hair objects, including those that are hidden.
        for (Platform::Object* hair : dress.hair) {
            EXPECT_EQ(hair->GetComponent<Platform::MeshRenderer>()->SharedMaterial(), worn.hair);
        }
        EXPECT_EQ(dress.skirt->IsActiveSelf(), worn.female);
        EXPECT_EQ(dress.glasses->IsActiveSelf(), worn.glasses);
        // Prepares the next pass: LevelUp moves the number and SetupLevel dresses the opponent for
        // it. After the second pass this goes past the two records, and nothing is checked any
        // more.
        game.controller->LevelUp();
        game.controller->SetupLevel();
    }
}

TEST_F(Dressing, AFemaleOutfitsHatSitsFurtherForwardAgainAtEverySetUp) {
    StartGame();
    Platform::Object& hat = *game.opponentOutfit->hats[0];
    // A copy of the position, taken after the first set-up has already moved the hat. Each further
    // set-up adds 0.06 along the hat's forward direction, so two more would add 0.12.
    Vec3 first = hat.GetPosition();
    game.controller->SetupLevel();
    // From where the hat stands: the same move once more.
    EXPECT_NEAR(glm::distance(hat.GetPosition(), first + hat.Forward() * 0.06f), 0.0f, 1e-5f);
    Platform::Object& playerHat = *game.playerOutfit->hats[0];
    EXPECT_FALSE(playerHat.IsActiveSelf()) << "the player's outfit shows no hat";
}

TEST_F(Dressing, MinusOneShowsNoHatAndNoHair) {
    // A copy is changed and put in the record's place before StartGame, so the outfit it was
    // copied from stays as it was.
    auto bare = std::make_shared<Outfit>(*levels[0].character);
    bare->hatType = -1;
    bare->hairType = -1;
    levels[0].character = bare;
    StartGame();
    EXPECT_EQ(ShownIndex(game.opponentOutfit->hats), -1);
    EXPECT_EQ(ShownIndex(game.opponentOutfit->hair), -1);
}

TEST_F(Dressing, AModelOutsideTheMatchIsDressedFromItsOwnOutfitAndLeavesTheCourtAlone) {
    StartGame();
    // Remembered after the match has tinted both halves, so a later change can come from the
    // icon's dressing alone.
    Vec3 courts[2] = {Vec3(Court("CourtPlayerMat")->color), Vec3(Court("CourtOpponentMat")->color)};
    Platform::Object& icon = engine.GetScene().CreateObject("Icon Character");
    // The parts are wired by hand because this model is built here. Its hair and hat lists stay
    // empty, and SetOutfit has to cope with that.
    auto& dress = icon.AddComponent<ModifyOutfit>();
    dress.character = &engine.GetScene().CreateObject("Body", &icon).AddComponent<CharacterBody>();
    dress.racket = &engine.GetScene().CreateObject("Racket", &icon).AddComponent<Platform::MeshRenderer>();
    dress.skirt = &engine.GetScene().CreateObject("Skirt", &icon);
    dress.glasses = &engine.GetScene().CreateObject("Glasses", &icon);
    auto look = std::make_shared<Outfit>(*levels[1].character);
    // A colour chosen to stand out, so that a tint put on either court half by mistake would be
    // seen.
    look->outfitMainColor = {1, 2, 3, 255};
    dress.outfit = look;
    dress.SetOutfit(false);

    // The model keeps the outfit it was given. The opponent's, by contrast, is replaced by the
    // level's at set-up.
    EXPECT_EQ(dress.outfit, look);
    EXPECT_EQ(dress.character->SharedMaterial(CharacterBody::ShirtSlot), look->shirt);
    EXPECT_EQ(Vec3(Court("CourtPlayerMat")->color), courts[0]);
    EXPECT_EQ(Vec3(Court("CourtOpponentMat")->color), courts[1]);
}

// A slot named twice wears the later index's material; a slot no index names wears the body's own
// copy of what it wore, made once and kept through later set-ups.
TEST_F(Dressing, ASlotNoIndexNamesKeepsOneOwnCopyOfItsMaterial) {
    StartGame();
    ModifyOutfit& dress = *game.playerOutfit;
    const Outfit& worn = *dress.outfit;
    // Pants and skin now both name the pants slot, and the skin is the later of the two. This
    // leaves the skin slot without an index.
    dress.rendererSkinIndex = static_cast<int32_t>(CharacterBody::PantsSlot);
    // -1 names no slot, so the shoes slot is left without an index as well.
    dress.rendererShoesIndex = -1;
    dress.SetOutfit(false);
    CharacterBody& body = *dress.character;
    EXPECT_EQ(body.SharedMaterial(CharacterBody::PantsSlot), worn.skin);
    EXPECT_EQ(body.SharedMaterial(CharacterBody::ShirtSlot), worn.shirt);
    const struct {
        size_t slot;
        const std::shared_ptr<Platform::Material>& was;
    } own[] = {{CharacterBody::SkinSlot, worn.skin}, {CharacterBody::ShoesSlot, worn.shoes}};
    std::shared_ptr<Platform::Material> copies[2];
    for (size_t i = 0; i < 2; ++i) {
        copies[i] = body.SharedMaterial(own[i].slot);
        ASSERT_NE(copies[i], nullptr);
        // A different object with the same name plus the suffix proves a copy, not the outfit's
        // shared material.
        EXPECT_NE(copies[i], own[i].was);
        EXPECT_EQ(copies[i]->name, own[i].was->name + " (Instance)");
    }
    // Dressing again must find the copies already made. Making new ones each time would give other
    // pointers in the comparison below.
    dress.SetOutfit(false);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(body.SharedMaterial(own[i].slot), copies[i]) << "the same copy";
    }
}

TEST_F(Dressing, WithoutAnOutfitNothingChanges) {
    StartGame();
    ModifyOutfit& dress = *game.playerOutfit;
    auto shirt = dress.character->SharedMaterial(CharacterBody::ShirtSlot);
    dress.outfit = nullptr;
    // Painted in a colour that is not the outfit's. Without this, a repaint in the old colour
    // could not be told from no repaint at all.
    Court("CourtPlayerMat")->color = Platform::Vec4(0.5f);
    dress.SetOutfit(false);
    EXPECT_EQ(dress.character->SharedMaterial(CharacterBody::ShirtSlot), shirt);
    EXPECT_EQ(Court("CourtPlayerMat")->color, Platform::Vec4(0.5f));
}

} // namespace
