#pragma once
// A module of the engine layer that takes part in the frame (physics, animation, constraints,
// rendering). The core knows nothing of them beyond these phases.

namespace Platform {

// Where a system runs in every phase of the frame, declared by each as `static constexpr
// SystemOrder Order`: the engine runs them by it, lowest first, whatever order they were made in,
// and those of one order as they were made. The ranks are spaced so that one can go between two.
enum class SystemOrder : int {
    Assets = 0,       // materials, meshes, the game's made assets: no work in the frame
    Input = 100,      // what the person did since the last frame: pointer, keys and pads
    Services = 200,   // the device services' stand-ins hand out their callbacks (ads, social, analytics)
    Game = 300,       // the game's own systems: its stand-in player answers what the court shows
    Physics = 400,    // bodies and contacts; the touch constraints after the late updates
    Animation = 500,  // poses and their events
    Effects = 600,    // particles and trails, after the poses: they follow the bones they hang on
    Interface = 700,  // canvases and their hit testing
    Audio = 800,      // the mixer, once the frame's sounds have started
    Diagnostics = 900 // the debug panel and probes, after everything else has had its say
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void OnInput() {}
    // After every component's OnFixedStep, once per fixed step.
    virtual void OnPhysicsStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // Right after the physics step: hand out what it collected.
    virtual void OnDispatchContacts() {}
    virtual void OnAnimate(float deltaTime) { (void)deltaTime; }
    // After every late update.
    virtual void OnConstrain() {}
    virtual void OnRender() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // Before the objects of a scene that is being replaced are destroyed.
    virtual void OnSceneUnloading() {}
};

} // namespace Platform
