/*
 * Keeps a rig's bones as pointers to scene objects in the order they were added, with parent
 * indices and rest poses in parallel arrays. Poses are read from and written to the objects' local
 * transforms, so model poses are worked out by walking up the scene hierarchy. Attach records how
 * a follower sits relative to its bone, and UpdateAttachments later puts it back there from the
 * bone's current model pose. Enabling and disabling add the skeleton to the animation system and
 * remove it.
 */
#include "platform/animation/Skeleton.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/StepMotion.h"

namespace Platform {

namespace {

BonePose LocalOf(const Object& object) {
    return {object.GetLocalPosition(), object.GetLocalRotation(), object.GetLocalScale()};
}

// a then b: b's pose expressed in a's parent frame (scale left out: rigs are rigid).
BonePose Compose(const BonePose& a, const BonePose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation, b.scale};
}

// Undoes Compose for position and rotation. With no rotation, a bone at (2,0,0) inverts to
// (-2,0,0), so a follower at (5,0,0) gets the offset (3,0,0).
BonePose Inverse(const BonePose& a) {
    Quat inverse = glm::inverse(a.rotation);
    return {inverse * -a.position, inverse, Vec3(1.0f)};
}

} // namespace

// _system stays set after OnDisable, so Remove can run a second time here; a skeleton that was
// never enabled skips it.
Skeleton::~Skeleton() {
    if (_system) {
        _system->Remove(*this);
    }
}

// Climbs from the bone to the nearest object already registered, passing over objects that are not
// bones: with hips as bone 0 and a plain group between, the spine still gets parent 0. An ancestor
// registered later is not picked up, so parents must be added first.
int Skeleton::AddBone(Object& bone) {
    PLATFORM_ASSERT(bone.IsChildOf(GetObject()), "a bone must lie beneath its skeleton's object");
    int parent = NoBone;
    for (const Object* above = bone.GetParent(); above && above != &GetObject(); above = above->GetParent()) {
        int index = NoBone;
        for (size_t i = 0; i < _bones.size(); ++i) {
            if (_bones[i] == above) {
                index = static_cast<int>(i);
            }
        }
        if (index != NoBone) {
            parent = index;
            break;
        }
    }
    _bones.push_back(&bone);
    _parents.push_back(parent);
    _rest.push_back(LocalOf(bone));
    return static_cast<int>(_bones.size()) - 1;
}

int Skeleton::FindBone(std::string_view name) const {
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i]->name == name) {
            return static_cast<int>(i);
        }
    }
    return NoBone;
}

Object* Skeleton::GetBone(int index) const {
    return index >= 0 && index < BoneCount() ? _bones[static_cast<size_t>(index)] : nullptr;
}

int Skeleton::ParentBone(int index) const {
    return index >= 0 && index < BoneCount() ? _parents[static_cast<size_t>(index)] : NoBone;
}

void Skeleton::ReadPose(std::span<BonePose> out) const {
    for (size_t i = 0; i < out.size() && i < _bones.size(); ++i) {
        out[i] = LocalOf(*_bones[i]);
    }
}

// Changing the bones makes any model poses read earlier stale, so the pointer to them is dropped
// before the first write. A pose shorter than the skeleton leaves the remaining bones as they
// were.
void Skeleton::WritePose(std::span<const BonePose> pose) {
    _knownModel = nullptr;
    for (size_t i = 0; i < pose.size() && i < _bones.size(); ++i) {
        Object& bone = *_bones[i];
        bone.SetLocalPosition(pose[i].position);
        bone.SetLocalRotation(pose[i].rotation);
        bone.SetLocalScale(pose[i].scale);
    }
}

// Walks the objects rather than _parents, so the transforms of plain objects between bones count
// too. With no rotations, a bone at (0,1,0) under one at (0,2,0) comes out at (0,3,0). A bad index
// gives the default pose.
BonePose Skeleton::ModelPose(int index) const {
    const Object* bone = GetBone(index);
    if (!bone) {
        return {};
    }
    // Composing each parent's local pose in turn, in the same order; parents' scales play no part.
    const Object* top = &GetObject();
    Vec3 position = bone->GetLocalPosition();
    Quat rotation = bone->GetLocalRotation();
    for (const Object* above = bone->GetParent(); above && above != top; above = above->GetParent()) {
        const Quat turn = above->GetLocalRotation();
        position = above->GetLocalPosition() + turn * position;
        rotation = turn * rotation;
    }
    return {position, rotation, bone->GetLocalScale()};
}

void Skeleton::Attach(Object& follower, int bone) {
    PLATFORM_ASSERT(follower.GetParent() == &GetObject(),
                    "an attachment must be a child of the skeleton's object");
    PLATFORM_ASSERT(GetBone(bone) != nullptr, "an attachment needs a bone");
    // The asserted conditions are tested again so that, if execution gets past a failed assertion,
    // nothing is attached.
    if (follower.GetParent() != &GetObject() || !GetBone(bone)) {
        return;
    }
    const Object& boneObject = *GetBone(bone);
    bool fresh = false;
    int sameBone = -1;
    for (size_t i = 0; i < _attachments.size(); ++i) {
        // An earlier follower above this bone will already have moved when this attachment's turn
        // comes, so neither a stored nor a shared pose can be used for it.
        fresh = fresh || boneObject.IsChildOf(*_attachments[i].follower);
        if (_attachments[i].bone == bone) {
            sameBone = static_cast<int>(i);
        }
    }
    _attachments.push_back({&follower, bone, Compose(Inverse(ModelPose(bone)), LocalOf(follower)), fresh,
                            fresh ? -1 : sameBone});
    // One slot per attachment, so UpdateAttachments can index by attachment without resizing.
    _attachmentBones.resize(_attachments.size());
}

// Runs in attachment order, which freshPose and sameBone both rely on. Followers receive position
// and rotation but keep their own scale.
void Skeleton::UpdateAttachments() {
    // The size must match because a bone added since the poses were read would have no entry.
    const bool known = _knownModel && _knownModel->size() == _bones.size();
    for (size_t i = 0; i < _attachments.size(); ++i) {
        const Attachment& attachment = _attachments[i];
        BonePose& model = _attachmentBones[i];
        if (attachment.freshPose) {
            model = ModelPose(attachment.bone);
        } else if (known) {
            model = (*_knownModel)[static_cast<size_t>(attachment.bone)];
        } else if (attachment.sameBone >= 0) {
            // sameBone always points to a lower index, so that slot was already filled in this
            // pass.
            model = _attachmentBones[static_cast<size_t>(attachment.sameBone)];
        } else {
            model = ModelPose(attachment.bone);
        }
        BonePose pose = Compose(model, attachment.offset);
        attachment.follower->SetLocalPosition(pose.position);
        attachment.follower->SetLocalRotation(pose.rotation);
    }
}

void Skeleton::FollowAttachments(StepMotion& motion) const {
    for (const Attachment& attachment : _attachments) {
        if (const Object* bone = GetBone(attachment.bone)) {
            motion.AddFollow(*attachment.follower, *bone, 1.0f);
        }
    }
}

void Skeleton::OnEnable() {
    if (!_system) {
        _system = &GetEngine().System<AnimationSystem>();
    }
    _system->Add(*this);
}

void Skeleton::OnDisable() {
    if (_system) {
        _system->Remove(*this);
    }
}

} // namespace Platform
