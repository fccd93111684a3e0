#pragma once
// Where the game scene's builder put everything the game classes refer to: one struct per concept,
// filled by the builders and handed to the wiring of the components. Tests read it to check the
// scene without searching it by name.

#include "assets/CharacterRig.h"
#include "flow/GameControllerHud.h"
#include "platform/ui/SpriteShape.h"

#include <array>
#include <memory>
#include <vector>

namespace Platform {
class AudioSource;
class BoxCollider;
class Button;
class Camera;
class Canvas;
class Collider;
class Image;
class Light;
class MeshRenderer;
class Object;
class ParticleSystem;
class RectTransform;
class TextLabel;
class TouchConstraint;
struct PhysicMaterial;
} // namespace Platform

namespace Project::Scripts {

class CameraController;
class ConfettiPipe;
class MoreSettingsPanel;

struct CourtParts {
    Platform::Object* floor = nullptr; // tagged "ground"
    Platform::MeshRenderer* playerHalf = nullptr;
    Platform::MeshRenderer* opponentHalf = nullptr;
    Platform::Collider* topWall = nullptr;    // behind the opponent
    Platform::Collider* bottomWall = nullptr; // behind the player
    Platform::Collider* leftWall = nullptr;
    Platform::Collider* rightWall = nullptr;
    Platform::Collider* courtCollider = nullptr; // the bomb's volume
};

// One playing character in the layout the game expects: group > root > character object.
struct CharacterParts {
    Platform::Object* group = nullptr; // the root's parent: receives the flying racket
    Platform::Object* root = nullptr;  // moved by every walk and jump
    Platform::TouchConstraint* rootConstraint = nullptr;
    Platform::Collider* walkingArea = nullptr;
    Platform::Object* character = nullptr; // carries Player or Opponent
    Platform::TouchConstraint* characterConstraint = nullptr;
    CharacterRigParts rig;
    Platform::Object* racket = nullptr;
    Platform::MeshRenderer* racketRenderer = nullptr;
    Platform::Collider* racketCollider = nullptr;
    Platform::Object* indicator = nullptr; // the hit-zone indicator, a child of the root
    Platform::MeshRenderer* indicatorGoodFront = nullptr;
    Platform::MeshRenderer* indicatorBadBack = nullptr;
    Platform::MeshRenderer* indicatorBadLeft = nullptr;
    Platform::MeshRenderer* indicatorBadRight = nullptr;
    std::array<Platform::Object*, 4> colourCues{}; // over the markers: the racket's ring, the body's crosses
    Platform::ParticleSystem* moveParticle = nullptr;
    Platform::ParticleSystem* smokeTrail1 = nullptr;
    Platform::ParticleSystem* smokeTrail2 = nullptr;
    // The player's alone; null on the opponent.
    Platform::Object* explodeAreaTut = nullptr;
    Platform::Object* hitAreaTut = nullptr;
    Platform::Object* hitTheBombTut = nullptr;
};

struct ArenaParts {
    Platform::Camera* camera = nullptr;
    CameraController* cameraController = nullptr; // on the camera's object
    Platform::Light* sun = nullptr;
    Platform::Object* referee = nullptr;
    Platform::Object* scoreboard = nullptr;
    Platform::TextLabel* roundText = nullptr;
    Platform::TextLabel* scoreCurrentRoundText = nullptr;
    Platform::TextLabel* scoreOpponentText = nullptr;
    Platform::TextLabel* scorePlayerText = nullptr;
    Platform::Object* crowd = nullptr;        // the crowd manager's object; spectators are re-parented here
    std::vector<Platform::Object*> seatSlots; // in fill order
    std::vector<Platform::Object*> confettiPipes;
    std::vector<ConfettiPipe*> confettiPipeComponents; // on confettiPipes, in the same order
};

// Every UI reference of the game controller's field table, under its field's name, with the canvas
// they are drawn on.
struct HudParts : GameControllerHud {
    Platform::Canvas* canvas = nullptr;
    Platform::RectTransform* settingsMoreButton = nullptr; // "MORE" on either first page
    Platform::RectTransform* vibrationOnlyMoreButton = nullptr;
    MoreSettingsPanel* morePanel = nullptr; // the second page
};

struct AudioParts {
    Platform::Object* object = nullptr;
    std::vector<Platform::AudioSource*> sfxSources;
    Platform::AudioSource* musicSource = nullptr;
    Platform::AudioSource* crowdSource = nullptr;
};

struct GameSceneParts {
    Platform::Object* gameController = nullptr;
    CourtParts court;
    CharacterParts player;
    CharacterParts opponent;
    ArenaParts arena;
    HudParts hud;
    AudioParts audio;
};

} // namespace Project::Scripts
