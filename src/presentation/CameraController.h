#pragma once
// The camera director on the scene's camera: follows the player sideways in the fixed step, swoops
// onto a struck character in slow motion, and frames the end-of-level shots. The game's time scale
// and fixed step are changed only here.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TweenHandle.h"

#include <array>
#include <string_view>

namespace Platform {
class Engine;
class Object;
} // namespace Platform

namespace Project::Scripts {

class CameraController final : public Platform::Component {
public:
    static constexpr Platform::Vec3 PlayingPosition{0.0f, 9.91f, 8.95f};
    static constexpr Platform::Vec3 PlayingEuler{65.0f, 180.0f, 0.0f};
    static constexpr float SlowMoTimeScale = 0.4f;
    static constexpr float HalfSlowMoTimeScale = 0.65f;
    static constexpr float NormalFixedDeltaTime = 0.02f;

    float smoothness = 0.3f;              // seconds the sideways follow takes to settle
    Platform::Object* player = nullptr;   // the player character: followed along x, framed at the end
    Platform::Object* opponent = nullptr; // the opponent character

    bool Following() const { return _following; }
    // What the camera is doing now, for the snapshot: "playing", "swoop", "close-up" (a level won,
    // or lost standing) or "look-down" (onto the knocked-out player).
    std::string_view Shot() const { return _shot; }

    void OnFixedStep() override;

    void ResetCamera();
    void SlowMoExplosion(bool playerExploding, Platform::Vec3 endPos);
    void OverAnim(bool exploded);
    void HalfSlowMo();
    void FollowAgain();
    // Back to normal speed. Acts on the engine's time alone, never on a camera, so it is safe from
    // anywhere, also after the scene that started the slow motion has gone.
    static void StopSlowMo(Platform::Engine& engine);

private:
    Platform::Vec3 _velocity{0.0f};
    bool _following = true;
    std::string_view _shot = "playing";
    // The moves and turns of the swoop under way, so a second strike can replace them and leave
    // any other tween of the camera (the strikes' view pulses) alone.
    std::array<Platform::TweenHandle, 4> _swoop{};
};

} // namespace Project::Scripts
