// The levels bar: its layout for each match of a group, the title, and the end-of-match animations.

#include "support/SceneFixture.h"

#include <algorithm>
#include <string>

using namespace Project::Scripts;
using Platform::Rgba8;
using Platform::SpriteShape;
using Platform::Vec3;

namespace {

// These tests read the bar's layout from scales and positions. Checks right after StartGame see
// the values the set-up writes, and checks after Seconds or Frames see what the animations made of
// them. A record's index picks the place within the group, while the level number picks the title.
class LevelsBar : public Support::SceneFixture {
protected:
    // How many completed markers show, and that the others are hidden.
    int ShownMarkers() {
        // The comparison is exact, so this is meant for markers at rest. A scale that is neither
        // full nor zero is reported as a failure and not counted, and the loop goes on to the
        // rest.
        int shown = 0;
        for (Platform::RectTransform* marker : game.completedIndicators) {
            Vec3 scale = marker->GetObject().GetLocalScale();
            if (scale == Vec3(0.22f, 0.22f, 0.0f)) {
                ++shown;
            } else {
                EXPECT_EQ(scale, Vec3(0.0f)) << marker->GetObject().name;
            }
        }
        return shown;
    }
    float MarkerX() { return game.controller->hud.levelsBarCurrentLevelIndicator->GetAnchoredPosition().x; }
    Vec3 MarkerScale() { return game.currentMarker->GetObject().GetLocalScale(); }
};

TEST_F(LevelsBar, EachMatchOfAGroupHasItsLayout) {
    struct Case {
        int index;
        int shown;
        float x;
        SpriteShape sprite;
        Platform::Vec4 colour;
        const char* title;
    };
    const Platform::Vec4 blue = Rgba8(71, 166, 255, 255);
    const Platform::Vec4 white = Rgba8(255, 255, 255, 255);
    // Index n shows n - 1 completed markers, so index 4 shows three. The positions are not evenly
    // spaced: the step from the second to the third is 108 and the others are 110, so a formula
    // with one fixed step would not match.
    const Case cases[] = {
        {1, 0, -218.0f, SpriteShape::Circle, blue, "MATCH 1"},
        {2, 1, -108.0f, SpriteShape::Circle, blue, "MATCH 1"},
        {3, 2, 0.0f, SpriteShape::Circle, blue, "MATCH 1"},
        {4, 3, 110.0f, SpriteShape::Circle, blue, "MATCH 1"},
        {5, 4, 220.0f, SpriteShape::Star, white, "MATCH 1 - FINAL"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("index " + std::to_string(test.index));
        // With a single record the level number stays 1 while the index changes. The title
        // therefore keeps "MATCH 1", and the final's suffix, star and white colour come from index
        // 5 alone.
        levels = {LevelOf(test.index)};
        StartGame();
        EXPECT_EQ(ShownMarkers(), test.shown);
        EXPECT_FLOAT_EQ(MarkerX(), test.x);
        EXPECT_EQ(game.currentMarker->sprite, test.sprite);
        EXPECT_EQ(game.currentMarker->GetColour(), test.colour);
        EXPECT_EQ(game.levelsBarLevelText->text, test.title);
        // Read before a frame has run, so the pulse has not changed the scale yet.
        EXPECT_EQ(MarkerScale(), Vec3(0.45f, 0.45f, 0.0f));
        EXPECT_EQ(game.controller->GetState().currentLevelIndex, test.index);
        // Hidden, then brought in after 0.7 s.
        EXPECT_EQ(game.levelsBarRoot->GetObject().GetLocalScale(), Vec3(0.0f));
        EXPECT_EQ(game.levelBarsFadeImage->GetColour(), Platform::Vec4(0.0f));
    }
}

TEST_F(LevelsBar, TheCurrentMarkerPulsesUntilItsTweensAreKilled) {
    levels = {LevelOf(2)};
    StartGame();
    // Both start at the far end of the range, so the first frame replaces them.
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        smallest = std::min(smallest, MarkerScale().x);
        largest = std::max(largest, MarkerScale().x);
    }
    // The pulse runs between 0.45 and 0.36, which is 80 percent of it. The tolerance allows for
    // frames that do not land exactly on the turning point.
    EXPECT_NEAR(smallest, 0.36f, 0.01f);
    EXPECT_NEAR(largest, 0.45f, 0.01f);
}

TEST_F(LevelsBar, AnIndexOutsideTheGroupLeavesTheMarkersAsThePreviousSetUpLeftThem) {
    levels = {LevelOf(4), LevelOf(7)};
    StartGame();
    // Lets the bar come in and the marker pulse, so that the reset scales checked at the end must
    // come from the second set-up.
    Seconds(1.0);
    game.controller->LevelUp();
    game.controller->SetupLevel();

    // All of these are the values of index 4. Index 7 has no layout and must neither clear nor
    // move the markers.
    EXPECT_EQ(ShownMarkers(), 3);
    EXPECT_FLOAT_EQ(MarkerX(), 110.0f);
    EXPECT_EQ(game.currentMarker->sprite, SpriteShape::Circle);
    EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 2");
    EXPECT_EQ(game.controller->GetState().currentLevelIndex, 7);
    // Steps that do not depend on the index still run.
    EXPECT_EQ(MarkerScale(), Vec3(0.45f, 0.45f, 0.0f));
    EXPECT_EQ(game.levelsBarRoot->GetObject().GetLocalScale(), Vec3(0.0f));
}

TEST_F(LevelsBar, TheMatchNumberFollowsTheLevelNotTheIndex) {
    levels = {LevelOf(1), LevelOf(2), LevelOf(3), LevelOf(4), LevelOf(5), LevelOf(1)};
    // The saved level counts from 0, so 5 picks the sixth record. That record has index 1, which
    // gives the title "MATCH 6" with the marker back at the first place.
    SetStoreInt(Constants::Level, 5);
    StartGame();
    EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 6");
    EXPECT_FLOAT_EQ(MarkerX(), -218.0f);
    EXPECT_EQ(ShownMarkers(), 0);
}

TEST_F(LevelsBar, WinningGrowsTheCompletedMarkerOfThisMatch) {
    levels = {LevelOf(3)};
    StartGame();
    Seconds(1.0);
    game.controller->FirstInteractionButtonTapped();
    // Enough time for the HUD to hide after the tap, so the full-size bar further down proves that
    // winning brings it back.
    Seconds(1.0);
    // Markers are indexed from 0, so the match with index 3 owns completedIndicators[2].
    Platform::Object& done = game.completedIndicators[2]->GetObject();
    ASSERT_EQ(done.GetLocalScale(), Vec3(0.0f));

    game.controller->LevelCompleted();
    Seconds(1.1);
    EXPECT_EQ(done.GetLocalScale(), Vec3(0.0f)) << "it waits 1.15 s";
    Frames(4);
    EXPECT_EQ(MarkerScale(), Vec3(0.0f)) << "the pulsing marker has shrunk away by then";
    EXPECT_FLOAT_EQ(game.levelsBarRoot->GetObject().GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(game.currencyCounter->GetObject().GetLocalScale().x, 0.7f);
    EXPECT_NEAR(game.levelBarsFadeImage->GetAlpha(), 0.2f, 1e-6f);
    EXPECT_EQ(game.controller->hud.levelBarBackground->GetObject().GetLocalScale(), Vec3(0.0f));

    float largest = 0.0f;
    float tilt = 0.0f;
    // Stepping one frame at a time catches the peak: the marker grows past its final 0.22 to 0.28
    // and tilts by 8 degrees on the way. A check at the end alone would miss both.
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        largest = std::max(largest, done.GetLocalScale().x);
        // The angle has no sign, so a swing to either side counts.
        tilt = std::max(tilt, glm::degrees(glm::angle(done.GetLocalRotation())));
    }
    EXPECT_NEAR(largest, 0.28f, 0.005f);
    EXPECT_NEAR(tilt, 8.0f, 0.2f);
    EXPECT_NEAR(done.GetLocalScale().x, 0.22f, 1e-5f) << "it settles back";
    EXPECT_NEAR(glm::angle(done.GetLocalRotation()), 0.0f, 1e-4f) << "and stands upright";
    // The other markers stay as they were.
    EXPECT_EQ(game.completedIndicators[1]->GetObject().GetLocalScale(), Vec3(0.22f, 0.22f, 0.0f));
    EXPECT_EQ(game.completedIndicators[3]->GetObject().GetLocalScale(), Vec3(0.0f));
}

TEST_F(LevelsBar, LosingAFinalRewritesTheTitleWithoutItsSuffixAndTheMarkerPulsesOn) {
    levels = {LevelOf(5)};
    StartGame();
    Seconds(1.0);
    ASSERT_EQ(game.levelsBarLevelText->text, "MATCH 1 - FINAL");
    game.controller->LevelFailed();
    EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 1");
    float first = MarkerScale().x;
    Seconds(0.3);
    EXPECT_NE(MarkerScale().x, first);
    // A won match shrinks this marker to zero. Staying above 0.3 shows that a lost one keeps it
    // within its pulse.
    EXPECT_GT(MarkerScale().x, 0.3f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(game.levelsBarRoot->GetObject().GetLocalScale().x, 1.0f);
}

} // namespace
