#include "platform/animation/ActiveRagdoll.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/RagdollBodyLink.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/StepMotion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// The position pull may also carry this many times its weight of the body's weight, so that a body
// held at 0.6 stands without sagging while one held at 0.1 gets no help at all.
constexpr float GravityHelp = 5.0f;
// Longest the drive looks ahead along the animated motion, in seconds.
constexpr float MaxLead = 0.05f;

// Inlined: a pose runs these a hundred times, and a call costs about as much as the sums in it.
[[gnu::always_inline]] inline BonePose Compose(const BonePose& a, const BonePose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation, b.scale};
}

[[gnu::always_inline]] inline BonePose Inverse(const BonePose& a) {
    Quat inverse = glm::inverse(a.rotation);
    return {inverse * -a.position, inverse, Vec3(1.0f)};
}

BonePose WorldOf(const Object& object) {
    return {object.GetPosition(), object.GetRotation(), Vec3(1.0f)};
}

// The rotation taking `from` to `to`, as an axis times an angle in radians, the short way.
Vec3 RotationVector(Quat from, Quat to) {
    Quat delta = to * glm::inverse(from);
    if (delta.w < 0.0f) {
        delta = -delta;
    }
    Vec3 axis(delta.x, delta.y, delta.z);
    float sine = glm::length(axis);
    if (sine < 1e-7f) {
        return axis * 2.0f;
    }
    float angle = 2.0f * std::atan2(sine, delta.w);
    return axis * (angle / sine);
}

float Rate(float perSecond, float deltaTime) {
    return 1.0f - std::exp(-std::max(0.0f, perSecond) * deltaTime);
}

} // namespace

ActiveRagdoll::ActiveRagdoll(ActiveRagdollDef def) : _def(std::move(def)) {
}

ActiveRagdoll::~ActiveRagdoll() {
    if (_system) {
        _system->Remove(*this);
    }
}

Skeleton* ActiveRagdoll::GetSkeleton() const {
    return skeleton ? skeleton : GetObject().GetComponent<Skeleton>();
}

BonePose ActiveRagdoll::ModelWorld() const {
    return ModelWorld(GetSkeleton());
}

BonePose ActiveRagdoll::ModelWorld(const Skeleton* bones) const {
    return WorldOf(bones ? bones->GetObject() : GetObject());
}

void ActiveRagdoll::Build() {
    if (_built) {
        return;
    }
    Skeleton* bones = GetSkeleton();
    PLATFORM_ASSERT(bones != nullptr, "an active ragdoll needs a skeleton");
    if (!bones) {
        return;
    }
    _built = true;
    Scene& scene = GetObject().GetScene();
    PhysicsWorld& world = GetEngine().System<PhysicsWorld>();
    _physics = &world;
    if (!_def.selfCollision) {
        PLATFORM_ASSERT(_def.layer != 0, "a ragdoll without self-collision needs a layer of its own");
        world.SetLayersCollide(_def.layer, _def.layer, false);
    }

    size_t boneCount = static_cast<size_t>(bones->BoneCount());
    _animated.assign(boneCount, BonePose{});
    _animatedModel.assign(boneCount, BonePose{});
    _shownModel.assign(boneCount, BonePose{});
    _bodyOfBone.assign(boneCount, -1);
    _toAnimatedModel.assign(boneCount, BonePose{});
    _hasChildBone.assign(boneCount, 0);
    for (int bone = 0; bone < bones->BoneCount(); ++bone) {
        if (int parent = bones->ParentBone(bone); parent >= 0) {
            _hasChildBone[static_cast<size_t>(parent)] = 1;
        }
    }

    BonePose model = ModelWorld();

    for (const RagdollBodyDef& bodyDef : _def.bodies) {
        int bone = bones->FindBone(bodyDef.bone);
        PLATFORM_ASSERT(bone != Skeleton::NoBone, "a ragdoll body names a bone the skeleton lacks");
        if (bone == Skeleton::NoBone || _bodyOfBone[static_cast<size_t>(bone)] >= 0) {
            continue;
        }
        Body body;
        body.bone = bone;
        if (!bodyDef.parent.empty()) {
            body.parent = FindBody(bodyDef.parent);
            PLATFORM_ASSERT(body.parent >= 0, "a ragdoll body's parent must come before it");
        }
        body.restModel = bones->ModelPose(bone);
        body.targetModel = body.restModel;

        // At the top of the scene: no parent whose motion would teleport it, none to outlive.
        Object& object = scene.CreateObject(GetObject().name + " Ragdoll " + bodyDef.bone);
        object.layer = _def.layer;
        BonePose pose = Compose(model, body.restModel);
        object.SetPosition(pose.position);
        object.SetRotation(pose.rotation);
        body.object = object.GetRef();

        PLATFORM_ASSERT(!bodyDef.shapes.empty(), "a ragdoll body needs a shape");
        for (const RagdollShapeDef& shape : bodyDef.shapes) {
            Collider* collider = nullptr;
            switch (shape.shape) {
            case RagdollShape::Capsule:
                collider = &object.AddComponent<CapsuleCollider>(shape.radius, shape.height, shape.axis,
                                                                 shape.center);
                break;
            case RagdollShape::Box:
                collider = &object.AddComponent<BoxCollider>(shape.size, shape.center);
                break;
            case RagdollShape::Sphere:
                collider = &object.AddComponent<SphereCollider>(shape.radius, shape.center);
                break;
            }
            collider->SetMaterial(_def.material);
            body.center += shape.center / static_cast<float>(bodyDef.shapes.size());
        }

        RigidBodyDef rigid;
        rigid.mass = bodyDef.mass;
        rigid.isKinematic = _mode != RagdollMode::Active;
        rigid.linearDamping = _def.linearDamping;
        rigid.angularDamping = _def.angularDamping;
        rigid.canSleep = false;
        body.rigidBody = &object.AddComponent<RigidBody>(rigid);

        if (body.parent >= 0) {
            JointDef joint = bodyDef.joint;
            joint.connectedBody = _bodies[static_cast<size_t>(body.parent)].rigidBody;
            joint.anchor = Vec3(0.0f);
            object.AddComponent<Joint>(joint);
        }
        object.AddComponent<RagdollBodyLink>(bones->GetBone(bone)->GetRef());

        _bodyOfBone[static_cast<size_t>(bone)] = static_cast<int>(_bodies.size());
        _bodies.push_back(body);
    }
    ApplyMode();
}

int ActiveRagdoll::FindBody(std::string_view bone) const {
    Skeleton* bones = GetSkeleton();
    int index = bones ? bones->FindBone(bone) : Skeleton::NoBone;
    return index >= 0 && static_cast<size_t>(index) < _bodyOfBone.size()
               ? _bodyOfBone[static_cast<size_t>(index)]
               : -1;
}

RigidBody* ActiveRagdoll::GetBody(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _bodies.size()
               ? _bodies[static_cast<size_t>(index)].rigidBody
               : nullptr;
}

Object* ActiveRagdoll::GetBodyObject(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _bodies.size()) {
        return nullptr;
    }
    return GetObject().GetScene().Resolve(_bodies[static_cast<size_t>(index)].object);
}

int ActiveRagdoll::BodyBone(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _bodies.size()
               ? _bodies[static_cast<size_t>(index)].bone
               : -1;
}

bool ActiveRagdoll::IsSimulating() const {
    Object* object = GetBodyObject(0);
    return object && object->IsActiveInHierarchy();
}

Vec3 ActiveRagdoll::RootBodyPosition() const {
    Object* object = GetBodyObject(0);
    if (!object) {
        return GetObject().GetPosition();
    }
    return object->TransformPoint(_bodies.front().center);
}

float ActiveRagdoll::TargetError(int index) const {
    Object* object = GetBodyObject(index);
    if (!object) {
        return 0.0f;
    }
    const Body& body = _bodies[static_cast<size_t>(index)];
    BonePose target = Compose(ModelWorld(), body.targetModel);
    return glm::length(target.position + target.rotation * body.center - object->TransformPoint(body.center));
}

void ActiveRagdoll::SetMode(RagdollMode mode) {
    if (mode == _mode) {
        return;
    }
    if (mode == RagdollMode::Active) {
        _snapPending = true;
    }
    _mode = mode;
    ApplyMode();
}

void ActiveRagdoll::ApplyMode() {
    bool simulated = _mode != RagdollMode::Disabled && IsActiveAndEnabled();
    for (Body& body : _bodies) {
        if (Object* object = GetObject().GetScene().Resolve(body.object)) {
            object->SetActive(simulated);
            body.rigidBody->SetKinematic(_mode != RagdollMode::Active);
        }
    }
}

bool ActiveRagdoll::JointsReady() const {
    for (const Body& body : _bodies) {
        if (body.parent < 0) {
            continue;
        }
        Object* object = GetBodyObject(static_cast<int>(&body - _bodies.data()));
        Joint* joint = object ? object->GetComponent<Joint>() : nullptr;
        if (!joint || !joint->IsInWorld()) {
            return false;
        }
    }
    return true;
}

void ActiveRagdoll::PlaceBodies(bool atRest) {
    BonePose model = ModelWorld();
    for (Body& body : _bodies) {
        Object* object = GetObject().GetScene().Resolve(body.object);
        if (!object) {
            continue;
        }
        BonePose pose = Compose(model, atRest || !body.hasTarget ? body.restModel : body.targetModel);
        object->SetPosition(pose.position);
        object->SetRotation(pose.rotation);
        if (!body.rigidBody->IsKinematic()) {
            body.rigidBody->SetVelocity(Vec3(0.0f));
            body.rigidBody->SetAngularVelocity(Vec3(0.0f));
        }
    }
}

float ActiveRagdoll::Falloff(Vec3 error) const {
    float spread = 1.0f + _def.pinFalloff * error.y * error.y +
                   _def.pinFalloffAcross * (error.x * error.x + error.z * error.z);
    return 1.0f / (spread * spread);
}

void ActiveRagdoll::OnCreate() {
    Build();
}

void ActiveRagdoll::OnEnable() {
    if (!_system) {
        _system = &GetEngine().System<AnimationSystem>();
    }
    _system->Add(*this);
    ApplyMode();
}

void ActiveRagdoll::OnDisable() {
    if (_system) {
        _system->Remove(*this);
    }
    bool destroyed = GetObject().IsDestroyed();
    for (Body& body : _bodies) {
        if (Object* object = GetObject().GetScene().Resolve(body.object)) {
            if (destroyed) {
                GetObject().GetScene().Destroy(*object);
            } else {
                object->SetActive(false);
            }
        }
    }
}

void ActiveRagdoll::OnFixedStep() {
    if (!_built || _mode == RagdollMode::Disabled || _bodies.empty()) {
        return;
    }
    if (!_jointsReady) {
        // The joints take the bodies' poses when they first enter the simulation as their rest.
        PlaceBodies(true);
        _jointsReady = JointsReady();
        return;
    }
    if (_mode == RagdollMode::Kinematic) {
        PlaceBodies(false);
        return;
    }
    if (_snapPending) {
        PlaceBodies(false);
        _snapPending = false;
        return;
    }
    DriveStep step;
    step.model = ModelWorld();
    step.deltaTime = GetTime().fixedDeltaTime;
    // Compared bit for bit: only then are the targets the very ones the pose worked out.
    step.modelAsPosed = _hasPoseModel &&
                        std::memcmp(&step.model.position, &_poseModel.position, sizeof(Vec3)) == 0 &&
                        std::memcmp(&step.model.rotation, &_poseModel.rotation, sizeof(Quat)) == 0;
    if (Object* root = GetBodyObject(0)) {
        _rootCenter = root->TransformPoint(_bodies.front().center);
    }
    if (step.deltaTime <= 0.0f) {
        return;
    }
    // What every body of this step shares, worked out once.
    step.lead = std::clamp(static_cast<float>(GetTime().fixedTime - _poseTime), 0.0f, MaxLead);
    step.gravity = _physics->GetGravity();
    const float pin = Clamp01(pinWeight);
    step.cube = pin * pin * pin;
    step.carry = Rate(_def.carryRate * pin, step.deltaTime) * _carried;
    step.rootMuscle = Rate(_def.muscleRate * step.cube, step.deltaTime);
    step.jointMuscle = Rate(_def.muscleRate * (pin * pin), step.deltaTime);
    for (Body& body : _bodies) {
        Drive(body, step);
    }
}

void ActiveRagdoll::Drive(Body& body, const DriveStep& step) {
    Object* object = GetObject().GetScene().Resolve(body.object);
    if (!object) {
        return;
    }
    const BonePose& model = step.model;
    const float deltaTime = step.deltaTime;
    RigidBody& rigid = *body.rigidBody;
    // The pose is a frame old by now: aim where it is heading, at the end of this step.
    const float lead = step.lead;
    BonePose target;
    Vec3 targetCenter;
    if (step.modelAsPosed) {
        target.rotation = body.targetRotation;
        targetCenter = body.targetPosition + body.targetVelocity * lead;
    } else {
        target = Compose(model, body.targetModel);
        targetCenter = target.position + target.rotation * body.center + body.targetVelocity * lead;
    }
    if (float turn = glm::length(body.targetAngularVelocity) * lead; turn > 1e-6f) {
        target.rotation = glm::angleAxis(turn, glm::normalize(body.targetAngularVelocity)) * target.rotation;
    }
    Quat rotation = object->GetRotation();
    Vec3 center = object->GetPosition() + rotation * body.center;
    Vec3 velocity = rigid.GetVelocity();
    const float cube = step.cube;

    Vec3 error = targetCenter - center;
    float falloff = Falloff(error);
    Vec3 wanted = body.targetVelocity + error * _def.positionGain;
    Vec3 next = velocity + (wanted - velocity) * Rate(_def.positionRate * cube * falloff, deltaTime);
    next -= step.gravity * deltaTime * Clamp01(GravityHelp * cube * falloff);
    // Carried as one piece while the character moves: its velocity, and the root target's spin
    // about the root body. It lifts and slows a rise, but never pushes down: falling is gravity's
    // business, and a body lying on the floor slides along instead of being pressed into it.
    const float carry = step.carry;
    Vec3 carriedVelocity = _carryVelocity + glm::cross(_carrySpin, center - _rootCenter);
    if (carriedVelocity.y < 0.0f) {
        carriedVelocity.y = std::max(carriedVelocity.y, std::min(next.y, 0.0f));
    }
    next += (carriedVelocity - next) * carry;
    rigid.AddForce((next - velocity) * (rigid.GetMass() / deltaTime));

    // Muscles work on the joint angles: a body lying on the floor is not turned upright by its
    // clip, only its limbs bend as the clip bends them. The root alone is held in the world, with
    // the position spring's strength.
    Vec3 spin = rigid.GetAngularVelocity();
    Vec3 wantedSpin;
    float muscle = step.jointMuscle;
    if (body.parent < 0) {
        wantedSpin = body.targetAngularVelocity + RotationVector(rotation, target.rotation) * _def.muscleGain;
        muscle = step.rootMuscle;
    } else {
        const Body& parent = _bodies[static_cast<size_t>(body.parent)];
        Object* parentObject = GetObject().GetScene().Resolve(parent.object);
        if (!parentObject) {
            return;
        }
        Quat parentTarget =
            step.modelAsPosed ? parent.targetRotation : model.rotation * parent.targetModel.rotation;
        Quat wantedRotation = parentObject->GetRotation() * (glm::inverse(parentTarget) * target.rotation);
        wantedSpin = parent.rigidBody->GetAngularVelocity() + body.targetAngularVelocity -
                     parent.targetAngularVelocity +
                     RotationVector(rotation, wantedRotation) * _def.muscleGain;
    }
    Vec3 nextSpin = spin + (wantedSpin - spin) * muscle;
    rigid.SetAngularVelocity(nextSpin + (_carrySpin - nextSpin) * carry);
}

void ActiveRagdoll::ShowPose() {
    Skeleton* bones = GetSkeleton();
    if (!_built || !bones || _bodies.empty() || static_cast<size_t>(bones->BoneCount()) != _animated.size()) {
        return;
    }
    bones->ReadPose(_animated);
    for (size_t i = 0; i < _animated.size(); ++i) {
        _animatedModel[i] = bones->ModelPose(static_cast<int>(i));
    }
    // Until the blend below moves the bones, these are their poses for the attachments as well;
    // the pass forgets them once the attachments have followed.
    bones->_knownModel = bones->IsActiveAndEnabled() ? &_animatedModel : nullptr;

    BonePose model = ModelWorld(bones);
    float deltaTime = GetTime().deltaTime;
    _poseTime = GetTime().time;
    if (_hasModelPosition && deltaTime > 0.0f) {
        Vec3 moved = model.position - _modelPosition;
        _carryVelocity = glm::length(moved) > _def.teleportDistance ? Vec3(0.0f) : moved / deltaTime;
    }
    _modelPosition = model.position;
    _hasModelPosition = true;
    // Held a moment after the character stops, so the body stops with it instead of flying on.
    float moving = Clamp01(glm::length(_carryVelocity) / std::max(1e-3f, _def.carrySpeed));
    _carried = std::max(moving, _carried * std::exp(-deltaTime / std::max(1e-3f, _def.carryHold)));
    bool teleported = false;
    for (Body& body : _bodies) {
        body.targetModel = _animatedModel[static_cast<size_t>(body.bone)];
        BonePose target = Compose(model, body.targetModel);
        Vec3 center = target.position + target.rotation * body.center;
        if (body.hasTarget && deltaTime > 0.0f) {
            Vec3 moved = center - body.targetPosition;
            if (&body == &_bodies.front() && glm::length(moved) > _def.teleportDistance) {
                teleported = true;
            }
            body.targetVelocity = moved / deltaTime;
            body.targetAngularVelocity = RotationVector(body.targetRotation, target.rotation) / deltaTime;
            float speed = glm::length(body.targetVelocity);
            if (speed > _def.maxTargetSpeed) {
                body.targetVelocity *= _def.maxTargetSpeed / speed;
            }
        }
        body.targetPosition = center;
        body.targetRotation = target.rotation;
        body.hasTarget = true;
    }
    if (teleported) {
        // A jump of the character is no motion to carry the body along.
        for (Body& body : _bodies) {
            body.targetVelocity = Vec3(0.0f);
            body.targetAngularVelocity = Vec3(0.0f);
        }
    }
    _carrySpin = _bodies.front().targetAngularVelocity;
    _poseModel = model;
    _hasPoseModel = true;

    if (_mode == RagdollMode::Kinematic && _jointsReady) {
        PlaceBodies(false); // on this frame's pose, not only the last one's
    }
    float mapping = Clamp01(mappingWeight);
    // A body too far from its pose to be pulled to it is shown where it is, not part of the way
    // there; a mapping near 0 still shows the animation.
    if (Object* root = GetBodyObject(0); root && mapping > 0.0f && mapping < 1.0f) {
        const Body& body = _bodies.front();
        float far = 1.0f - Falloff(body.targetPosition - root->TransformPoint(body.center));
        mapping += (1.0f - mapping) * far * Clamp01(2.0f * mapping);
    }
    if (_mode != RagdollMode::Active || mapping <= 0.0f || !_jointsReady || !IsSimulating()) {
        return;
    }
    bones->_knownModel = nullptr;
    BonePose toModel = Inverse(model);
    // A drawn frame shows each bone's body between the last two fixed steps, by the same weight.
    StepMotion* motion = GetEngine().GetStepMotion();
    for (size_t i = 0; i < _animated.size(); ++i) {
        int bone = static_cast<int>(i);
        int parent = bones->ParentBone(bone);
        int bodyIndex = _bodyOfBone[i];
        const BonePose& animated = _animatedModel[i];
        // Each bone's inverse is made once, for all its children: they come after it.
        if (_hasChildBone[i]) {
            _toAnimatedModel[i] = Inverse(animated);
        }
        const BonePose toParent = parent >= 0 ? _toAnimatedModel[static_cast<size_t>(parent)] : BonePose{};
        if (Object* object = bodyIndex >= 0 ? GetBodyObject(bodyIndex) : nullptr) {
            BonePose simulated = Compose(toModel, WorldOf(*object));
            _shownModel[i] = BonePose::Blend(animated, simulated, mapping);
            if (motion) {
                motion->AddFollow(*bones->GetBone(bone), *object, mapping, &bones->GetObject());
            }
        } else if (parent >= 0) {
            _shownModel[i] = Compose(_shownModel[static_cast<size_t>(parent)], Compose(toParent, animated));
        } else {
            _shownModel[i] = animated;
        }
        // Where the bone's parent object now stands, relative to the skeleton's object.
        BonePose parentFrame = Compose(animated, Inverse(_animated[i]));
        if (parent >= 0) {
            parentFrame = Compose(_shownModel[static_cast<size_t>(parent)], Compose(toParent, parentFrame));
        }
        BonePose local = Compose(Inverse(parentFrame), _shownModel[i]);
        Object& boneObject = *bones->GetBone(bone);
        boneObject.SetLocalPosition(local.position);
        boneObject.SetLocalRotation(local.rotation);
    }
    if (motion) {
        bones->FollowAttachments(*motion);
    }
}

} // namespace Platform
