#pragma once
// The particle effects' recipes, read from effects.toml (compiled into the game). Each effect is a
// list of systems in order: the first is its root, the rest the root's children. Every effect the
// game builds must be there and nothing else; anything wrong (bad syntax, an unknown field or
// effect or name, a wrong type, a value out of range) is one message "FILE:LINE:COLUMN: what".

#include "platform/effects/ColorGradient.h"
#include "platform/effects/FloatCurve.h"
#include "platform/effects/ParticleSettings.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Project::Scripts {

// One particle system of an effect, in the modules a particle editor shows.
struct SystemRecipe {
    std::string name;
    Platform::ParticleMain main;
    Platform::ParticleEmission emission;
    Platform::ParticleShape shape;
    Platform::ColorGradient colorOverLifetime;
    Platform::FloatCurve sizeOverLifetime;
    Platform::ParticleLook look;
};

class EffectRecipes {
public:
    static constexpr std::string_view File = "effects.toml";
    static constexpr std::array<std::string_view, 7> Effects = {
        "Dirt", "HitParticle", "Explosion", "MoveDust", "SmokeTrail", "FuseFlame", "ConfettiFirework"};

    // Empty on success; otherwise the one message, and `into` is left as it was.
    [[nodiscard]] static std::string Load(std::string_view file, std::string_view text, EffectRecipes& into);
    static std::string_view Embedded();
    // The compiled-in recipes, read once; a broken compiled-in file stops the game at its first effect.
    static const EffectRecipes& Compiled();

    // Empty for an effect the file does not hold.
    std::span<const SystemRecipe> Find(std::string_view effect) const;

private:
    std::vector<std::pair<std::string, std::vector<SystemRecipe>>> _effects;
};

} // namespace Project::Scripts
