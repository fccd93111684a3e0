#pragma once
// A module of the engine layer that takes part in the frame (physics, animation, constraints,
// rendering). The core knows nothing of them beyond these phases.

namespace Platform {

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
