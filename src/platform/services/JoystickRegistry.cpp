/*
 * Finds joysticks by a linear scan for the exact name; each has its own heap allocation, so a
 * reference from Add stays valid while the list grows.
 */
#include "platform/services/JoystickRegistry.h"

namespace Platform {

Joystick& JoystickRegistry::Add(std::string name, const JoystickDef& def) {
    if (Joystick* existing = Find(name)) {
        return *existing;
    }
    _joysticks.push_back(std::make_unique<Joystick>(std::move(name), def));
    return *_joysticks.back();
}

Joystick* JoystickRegistry::Find(std::string_view name) const {
    for (const auto& joystick : _joysticks) {
        if (joystick->Name() == name) {
            return joystick.get();
        }
    }
    return nullptr;
}

} // namespace Platform
