// The close of a match as the player sees it, in the built game scene after a whole match played by
// the autopilot: the confetti bursts where the end shot looks, the level-over screen leaves the
// dancer and the levels bar's markers in sight while it bobs and rocks, and no closing clip swings
// the racket through the head. The screen is judged in canvas units, as the end shot's camera
// projects the scene onto the canvas.

#include "characters/Autopilot.h"
#include "flow/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Object.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "presentation/ConfettiPipe.h"
#include "scene/GameSceneFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Platform::Object;
using Platform::Vec2;
using Platform::Vec3;
using Project::Scripts::GameController;
using Project::Scripts::GameSate;

using Quad = std::array<Vec2, 4>;

// The head's sphere in the head bone's frame, hair included.
constexpr Vec3 HeadCentre{0.0f, 0.17f, 0.0f};
constexpr float HeadRadius = 0.21f;
// Round every joint of the body, in canvas units at the end shot's distance: a shoe's or a fist's
// reach beyond its bone.
constexpr float LimbRadius = 30.0f;
constexpr float RacketThickness = 0.03f; // half its frame's, in metres

Quad CornersOf(const Platform::RectTransform& rect) {
    Vec2 corners[4];
    rect.GetCanvasCorners(corners);
    return {corners[0], corners[1], corners[2], corners[3]};
}

// Whether two convex quads share any area: no edge of either separates them.
bool Overlap(const Quad& a, const Quad& b) {
    for (const Quad* shape : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            Vec2 edge = (*shape)[(i + 1) % 4] - (*shape)[i];
            Vec2 axis{-edge.y, edge.x};
            float aMin = 1e9f, aMax = -1e9f, bMin = 1e9f, bMax = -1e9f;
            for (size_t k = 0; k < 4; ++k) {
                float pa = glm::dot(a[k], axis);
                float pb = glm::dot(b[k], axis);
                aMin = std::min(aMin, pa);
                aMax = std::max(aMax, pa);
                bMin = std::min(bMin, pb);
                bMax = std::max(bMax, pb);
            }
            if (aMax <= bMin || bMax <= aMin) {
                return false;
            }
        }
    }
    return true;
}

// Whether a circle reaches into a convex quad.
bool Overlap(const Quad& quad, Vec2 centre, float radius) {
    bool inside = true;
    for (size_t i = 0; i < 4; ++i) {
        Vec2 from = quad[i];
        Vec2 to = quad[(i + 1) % 4];
        Vec2 edge = to - from;
        float along = std::clamp(glm::dot(centre - from, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
        if (glm::length(centre - (from + edge * along)) < radius) {
            return true;
        }
        float side = edge.x * (centre.y - from.y) - edge.y * (centre.x - from.x);
        inside = inside && side <= 0.0f; // the corners run clockwise
    }
    return inside;
}

class VictoryStaging : public ContentTest::GameSceneFixture {
protected:
    VictoryStaging() {
        BuildScene();
        Seconds(1.0); // past the level's set-up
    }

    // Whole matches, the autopilot at this skill against the opponent, until one ends as asked (the
    // others' screens taken through their normal button), up to the moment it is decided; then the
    // player's controls are let go.
    void PlayMatch(float skill, bool playerWins) {
        auto& pilot = engine.System<Project::Scripts::Autopilot>();
        pilot.SetSkill(skill);
        pilot.Enable();
        for (int match = 0; match < 8; ++match) {
            ASSERT_TRUE(loop.RunUntil([&] { return Controller().gameState == GameSate::OverUI; }, 600.0));
            if (Controller().GetState().levelCompleted == playerWins) {
                pilot.Disable();
                return;
            }
            Seconds(2.0); // the normal button answers
            Controller().NoThanksButtonTapped();
            ASSERT_TRUE(loop.RunUntil([&] { return Controller().gameState == GameSate::Playing; }, 30.0));
        }
        FAIL() << "no match of eight ended as asked";
    }
    void WinMatch() { PlayMatch(1.0f, true); }
    void LoseMatch() { PlayMatch(0.0f, false); }

    GameController& Controller() { return *parts.gameController->GetComponent<GameController>(); }
    Platform::Camera& Camera() { return *parts.arena.camera; }

    Vec2 CanvasSize() { return engine.System<Platform::UiSystem>().CanvasSize(); }
    // The viewport point (0..1 from the bottom left; z the depth) of a world point.
    Vec3 Viewport(Vec3 world) { return Camera().WorldToViewport(world, CanvasSize().x / CanvasSize().y); }
    bool InView(Vec3 world) {
        Vec3 at = Viewport(world);
        return at.z > 0.0f && at.x >= 0.0f && at.x <= 1.0f && at.y >= 0.0f && at.y <= 1.0f;
    }
    // The canvas point (origin at the centre) where a world point is seen.
    Vec2 CanvasPoint(Vec3 world) {
        Vec3 at = Viewport(world);
        return {(at.x - 0.5f) * CanvasSize().x, (at.y - 0.5f) * CanvasSize().y};
    }

    struct Circle {
        Vec2 centre;
        float radius;
    };
    // The player's head as the camera shows it: a circle round its sphere.
    Circle Head() {
        Object& head = *parts.player.rig.head;
        Vec3 centre = head.TransformPoint(HeadCentre);
        Vec3 right = Camera().GetObject().TransformDirection({1.0f, 0.0f, 0.0f});
        Vec2 seen = CanvasPoint(centre);
        return {seen, glm::length(CanvasPoint(centre + right * HeadRadius) - seen)};
    }

    // Every marker of the levels bar that can be seen now.
    std::vector<Quad> ShownMarkers() {
        std::vector<Platform::RectTransform*> markers = Controller().hud.completedIndicators;
        markers.push_back(Controller().hud.levelsBarCurrentLevelIndicator);
        std::vector<Quad> shown;
        for (Platform::RectTransform* marker : markers) {
            Vec3 scale = marker->GetObject().GetLocalScale();
            if (scale.x > 0.0f && scale.y > 0.0f && marker->GetObject().IsActiveInHierarchy()) {
                shown.push_back(CornersOf(*marker));
            }
        }
        return shown;
    }

    // The title bar's image, rocked and bobbed as it is now.
    Quad TitleBar() {
        Object* image = Controller().hud.levelOverBar->GetObject().GetChild(0);
        return CornersOf(*image->GetComponent<Platform::RectTransform>());
    }

    void ExpectTitleBarClearOfTheMarkers();
};

TEST_F(VictoryStaging, TheConfettiBurstsWhereTheEndShotLooks) {
    WinMatch();
    std::vector<Platform::ParticleSystem*> fireworks;
    for (Object* pipe : parts.arena.confettiPipes) {
        fireworks.push_back(pipe->GetChild(Project::Scripts::ConfettiPipe::FireworkChild)
                                ->GetComponent<Platform::ParticleSystem>());
    }
    ASSERT_FALSE(fireworks.empty());
    bool fired = loop.RunUntil(
        [&] {
            return std::all_of(fireworks.begin(), fireworks.end(), [](Platform::ParticleSystem* firework) {
                return firework->ParticleCount() > 0;
            });
        },
        5.0);
    ASSERT_TRUE(fired) << "every pipe fires after the walk to the centre";
    for (Platform::ParticleSystem* firework : fireworks) {
        EXPECT_TRUE(InView(firework->GetObject().GetPosition())) << firework->GetObject().GetParent()->name;
    }

    // Over the whole shower, most of the confetti is on screen.
    size_t seen = 0;
    size_t all = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        for (Platform::ParticleSystem* firework : fireworks) {
            for (Vec3 position : firework->Positions()) {
                ++all;
                seen += InView(position) && position.y > 0.0f ? 1 : 0; // none shows through the floor
            }
        }
    }
    ASSERT_GT(all, 0u);
    EXPECT_GT(static_cast<double>(seen) / static_cast<double>(all), 0.75) << seen << " of " << all;
}

TEST_F(VictoryStaging, TheCoinDisplayAndTheTitleBarLeaveTheDancerInSightThroughEveryDance) {
    WinMatch();
    Seconds(2.0); // at the centre, dancing; the end shot in place
    Platform::RectTransform& display = *Controller().hud.levelOverCoinDisplay;
    std::vector<Platform::RectTransform*> shown{&display};
    for (int child : {1, 2}) { // the amount and the coin
        shown.push_back(display.GetObject().GetChild(child)->GetComponent<Platform::RectTransform>());
    }
    Platform::Skeleton& skeleton = *parts.player.rig.skeleton;
    // The reference screen, and a phone taller than it, whose canvas grows and whose view widens.
    const Platform::Vec2 screens[] = {{1080.0f, 1920.0f}, {1170.0f, 2532.0f}};
    for (Platform::Vec2 screen : screens) {
        engine.System<Platform::UiSystem>().SetScreenSize(static_cast<int>(screen.x),
                                                          static_cast<int>(screen.y));
        for (int dance = 1; dance <= 4; ++dance) {
            SCOPED_TRACE(testing::Message() << "Dance" << dance << " on " << screen.x << " x " << screen.y);
            parts.player.rig.animator->SetTrigger("Dance" + std::to_string(dance));
            for (int frame = 0; frame < 120; ++frame) { // a whole loop of the longest dance and more
                Frames(1);
                Circle head = Head();
                ASSERT_FALSE(Overlap(TitleBar(), head.centre, head.radius)) << "frame " << frame;
                for (Platform::RectTransform* rect : shown) {
                    Quad corners = CornersOf(*rect);
                    ASSERT_FALSE(Overlap(corners, head.centre, head.radius))
                        << rect->GetObject().name << " over the head at frame " << frame;
                    for (int bone = 0; bone < skeleton.BoneCount(); ++bone) {
                        Vec2 at = CanvasPoint(skeleton.GetBone(bone)->GetPosition());
                        ASSERT_FALSE(Overlap(corners, at, LimbRadius))
                            << rect->GetObject().name << " over " << skeleton.GetBone(bone)->name
                            << " at frame " << frame;
                    }
                }
            }
        }
    }
}

// The racket in its own frame, before its scale in the hand: points along the grip and the throat,
// and round the frame of its head (an oval 1.08 across and 1.35 high about (0, 1.48)).
std::vector<Vec3> RacketOutline() {
    std::vector<Vec3> points;
    for (float y : {-0.2f, 0.1f, 0.35f, 0.6f, 0.85f}) {
        points.push_back({0.0f, y, 0.0f});
    }
    for (int i = 0; i < 24; ++i) {
        float angle = static_cast<float>(i) * 2.0f * 3.14159265f / 24.0f;
        points.push_back({0.54f * std::cos(angle), 1.48f + 0.675f * std::sin(angle), 0.0f});
    }
    points.push_back({0.0f, 1.48f, 0.0f}); // the strings
    return points;
}

TEST_F(VictoryStaging, TheRacketStaysClearOfTheHeadInEveryClosingClip) {
    WinMatch();
    Seconds(2.0);
    Object& racket = *parts.player.racket;
    Object& head = *parts.player.rig.head;
    const std::vector<Vec3> outline = RacketOutline();
    for (const char* clip : {"Dance1", "Dance2", "Dance3", "Dance4", "Sad1", "Sad2", "Sad3"}) {
        SCOPED_TRACE(clip);
        // Each from the stance a closing clip starts from, as after the walk to the centre.
        parts.player.rig.animator->SetTrigger("Idle");
        Seconds(0.5);
        parts.player.rig.animator->SetTrigger(clip);
        float nearest = 1e9f;
        for (int frame = 0; frame < 150; ++frame) { // the longest dance twice, every sad pose to its end
            Frames(1);
            Vec3 centre = head.TransformPoint(HeadCentre);
            for (Vec3 point : outline) {
                nearest = std::min(nearest, glm::length(racket.TransformPoint(point) - centre));
            }
        }
        EXPECT_GT(nearest, HeadRadius + RacketThickness);
    }
}

// Long enough for the markers' own animation and several bobs and rocks of the bar, from the end
// of its slide down.
void VictoryStaging::ExpectTitleBarClearOfTheMarkers() {
    Seconds(0.5);
    int framesWithMarkers = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        Quad bar = TitleBar();
        std::vector<Quad> markers = ShownMarkers();
        framesWithMarkers += markers.empty() ? 0 : 1;
        for (const Quad& marker : markers) {
            ASSERT_FALSE(Overlap(bar, marker)) << "frame " << frame;
        }
    }
    EXPECT_GT(framesWithMarkers, 200);
}

TEST_F(VictoryStaging, AfterAWinTheTitleBarLeavesTheLevelsBarMarkersInSight) {
    WinMatch();
    ExpectTitleBarClearOfTheMarkers();
}

TEST_F(VictoryStaging, AfterALossTheTitleBarLeavesTheLevelsBarMarkersInSight) {
    LoseMatch();
    ExpectTitleBarClearOfTheMarkers();
}

} // namespace
