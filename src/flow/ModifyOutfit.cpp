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

#include <array>

namespace Project::Scripts {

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

    // A slot an index names wears the outfit's material, the last of those naming it. At run time a
    // slot no index names wears the body's own copy of its material, in the preview the model's
    // shared one. Copies are made for those slots only: one for a slot about to be dressed would be
    // thrown away at once, at every set-up.
    std::array<const std::shared_ptr<Platform::Material>*, CharacterBody::SlotCount> worn{};
    const auto wear = [&worn](int32_t slot, const std::shared_ptr<Platform::Material>& material) {
        if (slot >= 0 && static_cast<size_t>(slot) < worn.size()) {
            worn[static_cast<size_t>(slot)] = &material;
        }
    };
    wear(rendererPantsIndex, outfit->pants);
    wear(rendererShirtIndex, outfit->shirt);
    wear(rendererSkinIndex, outfit->skin);
    wear(rendererShoesIndex, outfit->shoes);
    for (size_t slot = 0; slot < worn.size(); ++slot) {
        if (worn[slot] != nullptr) {
            character->SetSharedMaterial(*worn[slot], slot);
        } else if (!editor) {
            character->GetMaterial(slot);
        }
    }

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
