#pragma once
// Every timing of the characters' and spectators' clips, in one place. Times are seconds into the
// clip at playback speed 1; the swing is authored slow and played at `HitMultiplier` times its speed,
// so its moments in play are these divided by that.

namespace Project::Scripts {

struct AnimationTimings {
    // Serve: the toss leaves the hand, the racket meets the ball at the top of its toss (the toss
    // rises for 0.25 s after the spawn), the clip ends and play goes on.
    static constexpr float ServeLength = 0.8f;
    static constexpr float ServeSpawnBall = 0.15f;
    static constexpr float ServeStrike = 0.45f;

    // Swing: 0.5 s in play, the strike 0.18 s after the swing starts, while the slowed bomb (5 m/s)
    // crosses the last metre in front of the character.
    static constexpr float HitMultiplier = 3.0f;
    static constexpr float SwingLength = 1.5f;
    static constexpr float SwingStrike = 0.54f;

    static constexpr float KnockOutLength = 1.0f; // flailing, then held
    static constexpr float GetUpLength = 1.0f;

    static constexpr float IdleLength = 2.0f;
    static constexpr float WalkLength = 0.5f; // two side steps
    static constexpr float DanceLengths[4] = {1.0f, 1.2f, 1.6f, 0.8f};
    static constexpr float SadLengths[3] = {1.5f, 1.8f, 2.0f}; // then held

    // Cross-fades.
    static constexpr float FadeQuick = 0.05f; // into the swing and the knock-out: no lag before the strike
    static constexpr float FadeNormal = 0.1f;
    static constexpr float FadeSlow = 0.2f;

    // Spectators.
    static constexpr float SpectatorIdleLengths[5] = {2.4f, 3.0f, 2.6f, 0.8f, 4.0f};
    static constexpr float CheerLength = 1.6f;
    static constexpr float DisbeliefLength = 2.0f;
    static constexpr float BlinkLength = 3.6f;
    static constexpr float BlinkStart = 3.25f; // the lids close over 0.06 s and open over 0.09 s
};

} // namespace Project::Scripts
