#pragma once
// How two surfaces meet: bounce and friction, each combined from the two colliders of a contact.

namespace Platform {

// When two colliders ask for different modes, the later one in this list wins (Maximum over all).
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    float bounciness = 0.0f; // 0: no bounce; 1: leaves at the speed it came in
    float friction = 0.6f;   // Coulomb coefficient; 0 slides forever
    MaterialCombine bounceCombine = MaterialCombine::Average;
    MaterialCombine frictionCombine = MaterialCombine::Average;

    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

} // namespace Platform
