#pragma once
// The on-screen joysticks of an engine, by name: the game finds its joystick by the name it was
// registered under, and the window code feeds and draws every one. Joysticks belong to the engine,
// not to a scene, so they outlive a scene load with their enabled state.

#include "platform/core/EngineSystem.h"
#include "platform/services/Joystick.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;

class JoystickRegistry final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Input;

    explicit JoystickRegistry(Engine&) {}

    // The joystick under this name, made with `def` if there is none yet (a scene builder that runs
    // again at each load gets the same joystick back, and its def is not applied again).
    Joystick& Add(std::string name, const JoystickDef& def = {});
    Joystick* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<Joystick>>& All() const { return _joysticks; }

private:
    std::vector<std::unique_ptr<Joystick>> _joysticks;
};

} // namespace Platform
