#pragma once
// Dresses a character's model from an Outfit record: the body's four material slots, the racket,
// the hair, which hair, hat, skirt and glasses show, and the colour of the character's half of the
// court. On the opponent the outfit is the current level's, taken anew at every set-up; the player
// keeps the one authored with the scene. It tells the two apart by the Player or Opponent on its own
// object, so it must sit on the character object itself.

#include "flow/Outfit.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
class Object;
} // namespace Platform

namespace Project::Scripts {

class CharacterBody;

class ModifyOutfit final : public Platform::Component {
public:
    std::shared_ptr<const Outfit> outfit; // the outfit worn; replaced at every set-up on the opponent
    CharacterBody* character = nullptr;   // the body, with a slot each for pants, shirt, skin and shoes
    Platform::MeshRenderer* racket = nullptr;
    std::vector<Platform::MeshRenderer*> hatRenderers; // in the order of hats
    Platform::Object* glasses = nullptr;
    std::vector<Platform::Object*> hats; // indexed by the outfit's hatType
    std::vector<Platform::Object*> hair; // indexed by the outfit's hairType; each has a renderer
    Platform::Object* skirt = nullptr;
    int32_t rendererPantsIndex = 0;
    int32_t rendererShirtIndex = 1;
    int32_t rendererSkinIndex = 2;
    int32_t rendererShoesIndex = 3;

    void OnCreate() override;
    // editor: a preview on the shared materials that leaves the court and the hats' places alone.
    void SetOutfit(bool editor);

private:
    std::shared_ptr<Platform::Material> _courtOpponentMat;
    std::shared_ptr<Platform::Material> _courtPlayerMat;
};

} // namespace Project::Scripts
