#pragma once
// A stand-in for the person playing: it reads the court as that person would see it and answers
// through the same controls, the registered joystick's axes and a tap on the serve prompt. It never
// moves a character itself, and the game's classes do not know it exists.
//
// It lines the player's racket wedge up with the bomb's line: when a bomb comes toward the player it
// predicts where the bomb crosses the front of the wedge (with the bounces off the side walls) and
// walks there; once a bomb has gone past, to come back off the end wall at the player's back, it
// steps out of the line it comes back on, if it sees it coming; otherwise it walks back to the
// middle of its baseline. The tutorial's bomb, hanging on the player's half, is walked up to. The
// skill, in [0, 1], sets how late it notices that the bomb has turned, how far off it then judges
// where to stand and how often it sees a bomb coming back at its back; the draws come from the
// engine's one random generator, so a seeded run plays the same every time.
//
// An engine system: it acts in the input phase, before the game reads its input that frame, and
// finds the game through its own engine's GameController::Instance, so it survives a reload of the
// scene.

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace Platform {
class Engine;
class Joystick;
} // namespace Platform

namespace Project::Scripts {

class GameController;

class Autopilot final : public Platform::EngineSystem {
public:
    static constexpr Platform::SystemOrder Order = Platform::SystemOrder::Game;

    // At skill 0 and at skill 1; in between they are interpolated linearly. The share of bombs met
    // falls about evenly with the reaction time, from a flight down the court to none; a misjudgement
    // kept within the racket's reach (about 0.9 m either side) costs few, so it does not pile on top
    // of a late reaction and make the weaker half alike.
    static constexpr float WorstReactionSeconds = 1.2f; // longer than a flight down the court
    static constexpr float BestReactionSeconds = 0.05f;
    static constexpr float WorstAimError = 1.0f; // metres across the court, at most, either side
    static constexpr float BestAimError = 0.05f;
    // A bomb coming back at its back, seen at skill 1: never all of them, or a near perfect player
    // against the opponent at its best could keep a round going for ever.
    static constexpr float BestNoticeChance = 0.9f;
    // Across the court from a rebound's line, where a dodge stands: clear of the body and the racket.
    static constexpr float DodgeClearance = 1.2f;
    // Distance across the court at which the stick is pushed fully; closer, it eases off.
    static constexpr float FullPushDistance = 0.25f;
    static constexpr float ArrivedDistance = 0.03f;

    explicit Autopilot(Platform::Engine& engine);

    // Clamped to [0, 1].
    void SetSkill(float skill);
    float Skill() const { return _skill; }
    float ReactionSeconds() const;
    // Metres either side of the bomb's line, at most, that it misjudges where to stand.
    float AimError() const;
    // The chance that it sees a bomb that has gone past coming back at its back.
    float NoticeChance() const;

    // Disabling lets go of the stick, so the joystick reads what a person feeds it again.
    void Enable();
    void Disable();
    bool IsEnabled() const { return _enabled; }

    // Whether a finger on the serve prompt now would press it: shown, and nothing drawn over it.
    static bool ServePromptTappable(GameController& controller);

    // Serve prompts tapped since it was made.
    int ServeTaps() const { return _serveTaps; }
    // Where it is walking the player's root to, on the floor; meaningful while enabled.
    Platform::Vec3 Target() const { return _target; }

    void OnInput() override;
    void OnSceneUnloading() override;

private:
    void TapServePrompt(GameController& controller, double now);
    void Steer(GameController& controller, Platform::Joystick& joystick, double now);
    void ReleaseStick();
    // Where across the court to stand, at `standZ`, out of the line of a bomb that has gone past.
    float DodgeX(float standX, Platform::Vec3 position, Platform::Vec3 velocity, float standZ);

    Platform::Engine* _engine;
    Platform::Joystick* _stick = nullptr; // the one it last pushed
    float _skill = 1.0f;
    bool _enabled = false;
    int _serveTaps = 0;

    // The serve prompt: when it was first seen shown, or below zero while hidden.
    double _promptSeenAt = -1.0;
    // Whether the bomb is coming at the player; when that last changed, and the error drawn then.
    bool _approaching = false;
    double _turnSeenAt = -1e9;
    float _aimOffset = 0.0f;
    // Whether the bomb is behind the player, whether it was seen coming back, and the side chosen.
    bool _behind = false;
    double _passSeenAt = -1e9;
    bool _dodging = false;
    float _dodgeSide = 0.0f;
    Platform::Vec3 _target{0.0f};
};

} // namespace Project::Scripts
