#include "presentation/VisitorController.h"

#include "content/CharacterBody.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "presentation/AudioController.h"
#include "presentation/Visitor.h"

#include <array>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

constexpr const char* GenericPool = "Generic";

struct Attendance {
    int min;
    int max;
};
// By the level's index 1 to 5; the final fills the stands most.
constexpr std::array<Attendance, 5> AttendanceByIndex = {{{40, 50}, {50, 55}, {55, 65}, {65, 80}, {80, 100}}};

using Materials = std::vector<std::shared_ptr<Platform::Material>>;

// A uniform pick over the whole list; null for a list the scene left empty.
std::shared_ptr<Platform::Material> Pick(Platform::Random& random, const Materials& choices) {
    PLATFORM_ASSERT(!choices.empty(), "the crowd has nothing to dress its spectators from");
    if (choices.empty()) {
        return nullptr;
    }
    return choices[static_cast<size_t>(random.Range(0, static_cast<int>(choices.size()) - 1))];
}

// Leaves the slot as it was when there is nothing to put on.
void Wear(CharacterBody& body, std::shared_ptr<Platform::Material> material, size_t slot) {
    if (material) {
        body.SetSharedMaterial(std::move(material), slot);
    }
}

} // namespace

void VisitorController::OnCreate() {
    auto& library = GetEngine().System<Platform::MaterialLibrary>();
    courtPlayerMat = library.Load("CourtPlayerMat");
    courtOpponentMat = library.Load("CourtOpponentMat");
    _playerSupporters.clear();
    _opponentSupporters.clear();
    // Every seat may hold a supporter of either side: room for all, so a fill never allocates.
    _playerSupporters.reserve(slots.size());
    _opponentSupporters.reserve(slots.size());
}

int VisitorController::DrawAttendance(int levelIndex) {
    if (levelIndex < 1 || levelIndex > static_cast<int>(AttendanceByIndex.size())) {
        return 0;
    }
    const Attendance& range = AttendanceByIndex[static_cast<size_t>(levelIndex - 1)];
    return GetEngine().random.Range(range.min, range.max);
}

std::array<int, 2> VisitorController::AttendanceRange(int levelIndex) {
    if (levelIndex < 1 || levelIndex > static_cast<int>(AttendanceByIndex.size())) {
        return {0, 0};
    }
    const Attendance& range = AttendanceByIndex[static_cast<size_t>(levelIndex - 1)];
    return {range.min, range.max};
}

void VisitorController::CleanUpVisitors() {
    _playerSupporters.clear();
    _opponentSupporters.clear();
    GetEngine().Pools().Get(GenericPool).DespawnAll();
}

void VisitorController::SpawnVisitors(int levelIndex) {
    _levelIndex = levelIndex;
    CleanUpVisitors();
    FillSeats(DrawAttendance(levelIndex));
}

void VisitorController::FillSeats(int attendance) {
    Platform::Random& random = GetEngine().random;
    for (const Object* slot : slots) {
        // Out of a hundred, so that a full house seats everyone and an empty one nobody.
        if (random.Range(0, 99) >= attendance) {
            continue;
        }
        Seat(*slot);
    }
}

void VisitorController::Seat(const Object& slot) {
    Platform::Random& random = GetEngine().random;
    const bool kid = random.Range(0, KidOdds - 1) == 0;

    // The jitter runs along the row: across for a row facing +z, along the court for the side rows.
    Vec3 position = slot.GetPosition();
    const Platform::Quat rotation = slot.GetRotation();
    const float jitter = random.Range(-SeatJitter, SeatJitter);
    if (Platform::QuatToEuler(rotation).y == 0.0f) {
        position.x += jitter;
    } else {
        position.z += jitter;
    }
    Object* spawned = GetEngine().Pools().Get(GenericPool).Spawn("Visitor", position, rotation);
    if (spawned == nullptr) {
        return;
    }
    spawned->SetParent(&GetObject(), true);
    auto* visitor = spawned->GetComponent<Visitor>();
    if (visitor == nullptr) {
        return;
    }

    visitor->anim->SetInteger(TypeHash, random.Range(0, IdleTypes - 1));
    visitor->anim->speed = random.Range(0.75f, 1.2f);
    visitor->eyes->speed = random.Range(0.85f, 1.15f);

    CharacterBody& body = *visitor->rend;
    Wear(body, Pick(random, pants), CharacterBody::PantsSlot);
    if (random.Range(0, 1) == 0) {
        _playerSupporters.push_back(visitor->anim);
        body.SetSharedMaterial(courtPlayerMat, CharacterBody::ShirtSlot);
    } else {
        _opponentSupporters.push_back(visitor->anim);
        body.SetSharedMaterial(courtOpponentMat, CharacterBody::ShirtSlot);
    }
    Wear(body, Pick(random, skinTones), CharacterBody::SkinSlot);
    Wear(body, Pick(random, shoes), CharacterBody::ShoesSlot);

    if (auto hat = Pick(random, hats)) {
        visitor->hat->GetComponent<Platform::MeshRenderer>()->SetSharedMaterial(std::move(hat));
    }
    visitor->hat->SetActive(random.Range(0, HatOdds - 1) == 0);

    // From the size it was built at: the pool hands back a former child unchanged.
    spawned->SetLocalScale(kid ? visitor->BuiltScale() * kidSize : visitor->BuiltScale());
}

void VisitorController::Cheer(bool forPlayer) {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->CheerEffect();
    }
    Animate(forPlayer ? _playerSupporters : _opponentSupporters, CheeringTypeHash, CheerHash);
}

void VisitorController::Disbelief(bool forPlayer) {
    Animate(forPlayer ? _playerSupporters : _opponentSupporters, SadTypeHash, SadHash);
}

void VisitorController::Animate(const std::vector<Platform::Animator*>& supporters, uint32_t typeHash,
                                uint32_t triggerHash) {
    Platform::Random& random = GetEngine().random;
    for (Platform::Animator* animator : supporters) {
        animator->SetFloat(typeHash, static_cast<float>(random.Range(0, 2)) * 0.5f);
        animator->SetTrigger(triggerHash);
    }
}

} // namespace Project::Scripts
