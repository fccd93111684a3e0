#include "flow/ModifyOutfit.h"

#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/CharacterBody.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"

namespace Project::Scripts {

namespace {
using Materials = std::vector<std::shared_ptr<Platform::Material>>;

void PutAt(Materials& materials, int32_t slot, const std::shared_ptr<Platform::Material>& material) {
    if (slot < 0) {
        return;
    }
    if (static_cast<size_t>(slot) >= materials.size()) {
        materials.resize(static_cast<size_t>(slot) + 1);
    }
    materials[static_cast<size_t>(slot)] = material;
}
} // namespace

void ModifyOutfit::OnCreate() {
    auto& library = GetEngine().System<Platform::MaterialLibrary>();
    _courtOpponentMat = library.Load("CourtOpponentMat");
    _courtPlayerMat = library.Load("CourtPlayerMat");
}

void ModifyOutfit::SetOutfit(bool editor) {
    if (!outfit) {
        return;
    }
    if (!editor) {
        if (GetObject().GetComponent<Opponent>() != nullptr) {
            outfit = GameController::Instance->CurrentLevel().character;
            if (!outfit) {
                return;
            }
            _courtOpponentMat->color = outfit->outfitMainColor.ToVec4();
        }
        if (GetObject().GetComponent<Player>() != nullptr) {
            _courtPlayerMat->color = outfit->outfitMainColor.ToVec4();
        }
    }

    // At run time the body's own materials, in the preview the model's shared ones.
    Materials materials = editor ? character->SharedMaterials() : character->GetMaterials();
    PutAt(materials, rendererPantsIndex, outfit->pants);
    PutAt(materials, rendererShirtIndex, outfit->shirt);
    PutAt(materials, rendererSkinIndex, outfit->skin);
    PutAt(materials, rendererShoesIndex, outfit->shoes);
    character->SetSharedMaterials(std::move(materials));

    racket->SetSharedMaterial(outfit->racket);
    for (Platform::Object* piece : hair) {
        piece->GetComponentInChildren<Platform::MeshRenderer>(true)->SetSharedMaterial(outfit->hair);
    }
    for (size_t i = 0; i < hair.size(); ++i) {
        hair[i]->SetActive(static_cast<int32_t>(i) == outfit->hairType);
    }
    skirt->SetActive(outfit->female);
    for (size_t i = 0; i < hatRenderers.size(); ++i) {
        Platform::Object& hat = *hats[i];
        if (static_cast<int32_t>(i) != outfit->hatType) {
            hat.SetActive(false);
            continue;
        }
        hatRenderers[i]->SetSharedMaterial(outfit->hatMat);
        hat.SetActive(true);
        // From where the hat stands, so every set-up in the same scene moves it again.
        if (outfit->female && !editor) {
            hat.SetPosition(hat.GetPosition() + hat.Forward() * 0.06f);
        }
    }
    glasses->SetActive(outfit->glasses);
}

} // namespace Project::Scripts
