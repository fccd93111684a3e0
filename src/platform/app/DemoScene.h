#pragma once
// The engine's own demo scene, shown by `play` until the game's scene exists and kept as the
// fixture of `screenshot --demo` and of the display tests: a court floor in two colours, lit
// shapes with blob shadows, a ball hopping on physics with a trail, a particle burst, a world text
// and a UI panel with a label and a button. The places and colours below are what those tests
// look for.

#include "platform/core/Math.h"

namespace Platform {

class Engine;

class DemoScene {
public:
    static constexpr const char* Name = "Demo";

    static constexpr Vec4 PlayerCourtColor{0.95f, 0.42f, 0.33f, 1.0f};
    static constexpr Vec4 OpponentCourtColor{0.28f, 0.52f, 0.95f, 1.0f};
    // Bare floor, nothing drawn over it, on each half of the court.
    static constexpr Vec3 PlayerFloorPoint{3.6f, 0.0f, 7.0f};
    static constexpr Vec3 OpponentFloorPoint{-3.6f, 0.0f, -2.0f};
    static constexpr float CameraFieldOfView = 87.0f;

    static constexpr Vec3 BallStart{0.0f, 2.5f, 4.0f};
    static constexpr float BallRadius = 0.35f;
    // A lit sphere that never moves, for measuring roundness on the screen.
    static constexpr Vec3 SpherePosition{2.7f, 0.6f, 2.0f};
    static constexpr float SphereRadius = 0.6f;
    static constexpr Vec4 SphereColor{0.35f, 0.88f, 0.70f, 1.0f};

    static constexpr const char* WorldText = "BOOM!";
    static constexpr Vec3 WorldTextPosition{0.0f, 2.4f, 0.5f};
    static constexpr Vec4 WorldTextColor{1.0f, 0.86f, 0.15f, 1.0f};

    // UI, in canvas units (centre origin, y up).
    static constexpr const char* Title = "FUSE RALLY";
    static constexpr Vec2 PanelCentre{0.0f, 800.0f};
    static constexpr Vec2 PanelSize{900.0f, 180.0f};
    static constexpr Vec4 PanelColor{0.10f, 0.13f, 0.32f, 0.9f};
    static constexpr float TitleSize = 110.0f;
    static constexpr Vec4 TitleColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Vec2 ButtonCentre{0.0f, -760.0f};
    static constexpr Vec2 ButtonSize{460.0f, 160.0f};
    static constexpr Vec4 ButtonColor{0.22f, 0.78f, 0.36f, 1.0f};
    static constexpr const char* ButtonObject = "Tap Button";

    // Registers the scene under Name.
    static void Register(Engine& engine);
    static void Build(Engine& engine);
};

} // namespace Platform
