#pragma once
// The procedural humanoid every character and spectator is built from: bones as scene objects,
// rounded body parts hanging on them, accessories, eyes that blink on their own animator, the
// character animator and, for the two playing characters, an active ragdoll.
//
// Under the character object (the one that carries Player, Opponent or Visitor):
//   [0] BallPos    the serve's hold point, in front of the left hand
//   [1] Body       CharacterBody: the four material slots of the body
//   [2] Model      Skeleton, Animator, ActiveRagdoll
//       [0] Glasses  [1] Hair (one child per style)  [2] Hats (one child per style)
//       [3] Skirt    [4] Eyes (their own Skeleton and Animator)
//           -- these five follow the head (the skirt the hips) as attachments --
//       [5] Armature
//           [0] Hips [0] Spine [0] Chest [0] Neck [0] Head
//               Chest [1] LeftUpperArm > LeftLowerArm > LeftHand, [2] RightUpperArm > ... > RightHand
//               Hips [1] LeftUpperLeg > LeftLowerLeg > LeftFoot, [2] RightUpperLeg > ...
// so the child path 2, 5, 0, 0, 0, 0, 0 from the character object reaches the head, a bone of the
// ragdoll body. The three top children are put first among the character object's children.
//
// Frames: the character faces +z with +x to its right and y up; at rest the arms and legs hang
// straight down and every bone's rotation is the identity, so a clip's Euler angles read directly:
// on a limb, x negative swings it forward (up to -180 overhead), x positive backward; z moves the
// limb sideways (negative toward -x); y twists. On the spine and head x positive bows forward. A
// knee bends with x positive, an elbow with x negative. The hand's origin is the palm: a racket at
// the hand's origin with the rotation (0, 97, 90) points its own +y forward, out of the fist.

#include "content/CharacterBody.h"
#include "platform/animation/ActiveRagdoll.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace Platform {
class Animator;
class AnimatorController;
class Material;
class MeshRenderer;
class Object;
class Skeleton;
} // namespace Platform

namespace Project::Scripts {

inline constexpr int DefaultRagdollLayer = 8;

struct CharacterRigDef {
    bool ragdoll = true; // the playing characters; spectators go without
    // The bodies' layer, which does not collide with itself; the builder also keeps it from
    // colliding with the bomb's layer.
    int ragdollLayer = DefaultRagdollLayer;
    // The body animator's controller; null: the playing characters' (CharacterClips).
    std::shared_ptr<const Platform::AnimatorController> controller;
    // Null slots get plain defaults.
    std::shared_ptr<Platform::Material> pants, shirt, skin, shoes, hair, hat;
};

// What the scene builder wires into the game classes.
struct CharacterRigParts {
    Platform::Object* ballPos = nullptr;
    CharacterBody* body = nullptr;
    Platform::Object* model = nullptr;
    Platform::Skeleton* skeleton = nullptr;
    Platform::Animator* animator = nullptr;
    Platform::Animator* eyes = nullptr;
    Platform::ActiveRagdoll* ragdoll = nullptr; // null without one
    Platform::Object* racketHand = nullptr;
    Platform::Object* spine = nullptr; // the bone whose body's ground contact counts as the landing
    Platform::Object* head = nullptr;
    Platform::Object* glasses = nullptr;
    Platform::Object* skirt = nullptr;
    std::vector<Platform::Object*> hair; // by style: 0 short, 1 spiky, 2 long, 3 bun
    std::vector<Platform::MeshRenderer*> hairRenderers;
    std::vector<Platform::Object*> hats; // by style: 0 cap, 1 beanie, 2 bucket hat
    std::vector<Platform::MeshRenderer*> hatRenderers;
};

class CharacterRig {
public:
    static constexpr const char* Hips = "Hips";
    static constexpr const char* Spine = "Spine";
    static constexpr const char* Chest = "Chest";
    static constexpr const char* Neck = "Neck";
    static constexpr const char* Head = "Head";
    static constexpr const char* LeftUpperArm = "LeftUpperArm";
    static constexpr const char* LeftLowerArm = "LeftLowerArm";
    static constexpr const char* LeftHand = "LeftHand";
    static constexpr const char* RightUpperArm = "RightUpperArm";
    static constexpr const char* RightLowerArm = "RightLowerArm";
    static constexpr const char* RightHand = "RightHand";
    static constexpr const char* LeftUpperLeg = "LeftUpperLeg";
    static constexpr const char* LeftLowerLeg = "LeftLowerLeg";
    static constexpr const char* LeftFoot = "LeftFoot";
    static constexpr const char* RightUpperLeg = "RightUpperLeg";
    static constexpr const char* RightLowerLeg = "RightLowerLeg";
    static constexpr const char* RightFoot = "RightFoot";
    static constexpr const char* LeftEye = "LeftEye";
    static constexpr const char* RightEye = "RightEye";

    static constexpr int BoneCount = 17;
    static constexpr int HairStyles = 4;
    static constexpr int HatStyles = 3;
    static constexpr std::array<size_t, 7> CloseUpPath = {2, 5, 0, 0, 0, 0, 0};
    // Where BallPos stands in the character's frame.
    static constexpr float BallHoldX = -0.22f, BallHoldY = 1.05f, BallHoldZ = 0.42f;

    static CharacterRigParts Build(Platform::Object& character, const CharacterRigDef& def = {});
    // The eleven bodies: pelvis, spine (the torso), head, upper and lower arms and legs.
    static Platform::ActiveRagdollDef RagdollDef(int layer);
    // Child by child; null where the path leaves the tree.
    static Platform::Object* FollowPath(Platform::Object& from, std::span<const size_t> path);
};

} // namespace Project::Scripts
