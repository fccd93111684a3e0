#pragma once
// The icon character's own scene, "Icon": a small lit stage with a floor tagged "ground", a camera
// on the character's face, the character built from the playing characters' rig and clips with a
// racket in its hand, and the template of the bombs it serves. Nothing of the match is here.

#include "assets/CharacterRig.h"

namespace Platform {
class Camera;
class Engine;
class Light;
class Object;
class Scene;
} // namespace Platform

namespace Project::Scripts {

class PlayerIcon;

class IconScene {
public:
    static constexpr const char* Name = "Icon";

    struct Parts {
        Platform::Object* floor = nullptr; // tagged "ground"
        Platform::Camera* camera = nullptr;
        Platform::Light* sun = nullptr;
        Platform::Object* character = nullptr; // carries PlayerIcon
        CharacterRigParts rig;
        Platform::Object* racket = nullptr;
        PlayerIcon* icon = nullptr;
    };

    static void Register(Platform::Engine& engine);
    // Builds the scene into the engine's current one; creation hooks run when the build ends.
    static Parts Build(Platform::Engine& engine);
    // The icon's bomb template: one bomb at the scene's top level, made kinematic for its toss,
    // dropped to bounce, blown up when its fuse runs out and removed once its explosion is done.
    static Platform::Object& BuildBomb(Platform::Scene& scene);
};

} // namespace Project::Scripts
