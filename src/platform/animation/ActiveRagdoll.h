#pragma once
// An active ragdoll on a skeleton: rigid bodies on the main bones, joined by hinges and cones, that
// either follow the animation or are simulated and pulled toward it.
//
//   Kinematic  the bodies are placed on the animated pose every fixed step; the animation is shown.
//   Active     the bodies are simulated and driven toward the animated pose with a strength set by
//              `pinWeight`; what is shown is the animated pose blended toward the simulated one by
//              `mappingWeight` (0 shows the animation, 1 the simulated body), and the more so the
//              farther the body lies from its pose (a body on the floor under a character hanging in
//              the air is shown on the floor).
//   Disabled   the bodies leave the simulation; the animation is shown.
//
// The pull has three parts, all scaled by the pin weight: a spring on each body's position that
// fades with the distance to its target (so a body thrown far above or below its pose is let go), muscles on
// the joint angles (the root's on its rotation in the world), and a carry that moves the whole body
// as one piece while the character itself moves, with the character's velocity and the root
// target's spin (so a weakly pinned body is dragged along and tumbled by a jump of its character,
// yet falls freely once the character stops, and limbs lying on the floor do not twitch with the
// clip). The carry lifts and slows a rise but never pushes down. The position spring, its help
// against gravity and the root's hold in the world grow with the cube of the pin weight, the joint
// muscles with its square, the carry with the weight itself: at 0.1 the body flops and falls, at
// 0.6 it stands and plays its clips.
//
// The bodies live on objects of their own at the top of the scene ("<object> Ragdoll <bone>"), so
// that moving the character never teleports them; their contacts are also delivered to the bones
// they stand for, so a component on a bone (the spine's landing relay) hears its body touch the
// ground. They go when the ragdoll's object is destroyed. Joints take the skeleton's rest pose as
// theirs.

#include "platform/animation/BonePose.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicMaterial.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AnimationSystem;
class PhysicsWorld;
class RigidBody;
class Skeleton;

enum class RagdollMode : uint8_t { Active, Kinematic, Disabled };

enum class RagdollShape : uint8_t { Capsule, Box, Sphere };

struct RagdollShapeDef {
    RagdollShape shape = RagdollShape::Capsule;
    float radius = 0.1f; // capsule and sphere
    float height = 0.4f; // capsule, caps included, along `axis`
    CapsuleAxis axis = CapsuleAxis::Y;
    Vec3 size{0.2f};   // box, full edges
    Vec3 center{0.0f}; // in the bone's frame
};

struct RagdollBodyDef {
    std::string bone;                    // the bone it stands for; its frame is the bone's frame
    std::string parent;                  // the body it hangs from; empty for the root body
    std::vector<RagdollShapeDef> shapes; // together the body's shape
    float mass = 1.0f;                   // kg
    // Kind, axis (in the bone's frame) and limits; the pivot is the bone's origin and the connected
    // body the parent's. Unused by the root body.
    JointDef joint;
};

struct ActiveRagdollDef {
    std::vector<RagdollBodyDef> bodies; // parents before children
    int layer = 0;                      // of every body
    // False keeps every body on `layer` from touching the others on it (other ragdolls too), so
    // give the ragdoll a layer of its own then.
    bool selfCollision = true;
    PhysicMaterial material{0.0f, 0.8f};
    float linearDamping = 0.05f;
    float angularDamping = 0.2f;

    // Drive at a weight of 1 (see the file comment for how the weight scales each).
    float positionRate = 190.0f; // 1/s: how fast a body's velocity is servoed toward its target's
    float positionGain = 10.0f;  // 1/s: velocity asked per metre of position error
    // The position pull is divided by (1 + pinFalloff * up^2 + pinFalloffAcross * across^2)^2, up and
    // across being the distance to the target in metres: a body lying under a character that hangs
    // in the air is not lifted to it, one lying beside its character is pulled up and along.
    float pinFalloff = 4.0f;       // 1/m^2
    float pinFalloffAcross = 0.5f; // 1/m^2
    float muscleRate = 150.0f;     // 1/s: the same for rotations
    float muscleGain = 25.0f;      // 1/s per radian of rotation error
    float carryRate = 150.0f;      // 1/s, times the weight (not its cube)
    float carrySpeed = 0.5f;       // m/s of the character from which the carry acts in full
    float carryHold = 0.1f;        // s the carry takes to fade once the character stops
    float maxTargetSpeed = 30.0f;  // m/s: the fastest the animated pose is taken to move
    float teleportDistance = 1.5f; // m the root target may jump in a frame and still count as moving
};

class ActiveRagdoll final : public Component {
public:
    explicit ActiveRagdoll(ActiveRagdollDef def);
    ~ActiveRagdoll() override;

    // The skeleton whose bones it stands for; null means the one on this object.
    Skeleton* skeleton = nullptr;
    float mappingWeight = 0.0f; // 0..1, clamped where used
    float pinWeight = 1.0f;     // 0..1, clamped where used

    RagdollMode GetMode() const { return _mode; }
    void SetMode(RagdollMode mode);

    // Makes the bodies from the skeleton's rest pose; done on creation if not before.
    // The skeleton must have its bones by then.
    void Build();
    bool IsBuilt() const { return _built; }

    size_t BodyCount() const { return _bodies.size(); }
    int FindBody(std::string_view bone) const;
    RigidBody* GetBody(int index) const;
    Object* GetBodyObject(int index) const;
    RigidBody* FindRigidBody(std::string_view bone) const { return GetBody(FindBody(bone)); }
    int BodyBone(int index) const; // the skeleton's index of the body's bone
    // The bodies are in the simulation (not disabled, and the ragdoll is enabled).
    bool IsSimulating() const;
    // The middle of the simulated root body in the world (where a knocked-out body lies).
    Vec3 RootBodyPosition() const;
    // Distance of a body's centre from where its animated pose wants it.
    float TargetError(int index) const;

    // Called by the animation system after the animators: takes the animated pose as the target and
    // writes the pose to show.
    void ShowPose();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedStep() override;

private:
    friend class AnimationSystem;

    struct Body {
        int bone = -1;
        int parent = -1; // index into _bodies
        ObjectRef object;
        RigidBody* rigidBody = nullptr;
        Vec3 center{0.0f};         // middle of its shapes in the bone's frame, where it is driven
        BonePose restModel;        // the bone at rest, relative to the skeleton's object
        BonePose targetModel;      // the animated bone, relative to the skeleton's object
        Vec3 targetPosition{0.0f}; // animated centre in the world, at the last pose
        Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 targetVelocity{0.0f};
        Vec3 targetAngularVelocity{0.0f};
        bool hasTarget = false;
    };

    // What every body's drive shares within one fixed step.
    struct DriveStep {
        BonePose model; // the skeleton's object in the world
        float deltaTime = 0.0f;
        float lead = 0.0f; // s looked ahead along the animated motion
        Vec3 gravity{0.0f};
        float cube = 0.0f;        // of the pin weight
        float carry = 0.0f;       // this step's share of the carry
        float rootMuscle = 0.0f;  // this step's share of the root's hold in the world
        float jointMuscle = 0.0f; // and of the joint muscles
        // The skeleton's object stands where it stood for the last pose, so each body's target
        // is the one worked out then.
        bool modelAsPosed = false;
    };

    Skeleton* GetSkeleton() const;
    BonePose ModelWorld() const;
    BonePose ModelWorld(const Skeleton* bones) const;
    bool JointsReady() const;
    // How much of the position pull reaches a body this far from its target, 0..1.
    float Falloff(Vec3 error) const;
    void ApplyMode();
    void PlaceBodies(bool atRest);
    void Drive(Body& body, const DriveStep& step);

    ActiveRagdollDef _def;
    std::vector<Body> _bodies;
    std::vector<BonePose> _animated;      // per bone, local
    std::vector<BonePose> _animatedModel; // per bone, relative to the skeleton's object
    std::vector<BonePose> _shownModel;
    std::vector<BonePose> _toAnimatedModel; // per bone with children: its animated pose inverted
    std::vector<uint8_t> _hasChildBone;
    std::vector<int> _bodyOfBone; // per bone: index into _bodies, or -1
    Vec3 _carryVelocity{0.0f};    // of the skeleton's object: the character's own motion
    Vec3 _modelPosition{0.0f};
    BonePose _poseModel; // the skeleton's object in the world at the last pose
    bool _hasPoseModel = false;
    float _carried = 0.0f; // how much the carry acts, 0..1
    bool _hasModelPosition = false;
    Vec3 _carrySpin{0.0f};  // of the root body's target, radians per second
    Vec3 _rootCenter{0.0f}; // of the simulated root body, this step
    double _poseTime = 0.0; // game time of the last target pose
    AnimationSystem* _system = nullptr;
    PhysicsWorld* _physics = nullptr;
    RagdollMode _mode = RagdollMode::Kinematic;
    bool _built = false;
    bool _jointsReady = false;
    bool _snapPending = true;
};

} // namespace Platform
