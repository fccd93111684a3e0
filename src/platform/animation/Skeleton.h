#pragma once
// The named bones of a rig. Bones are plain scene objects beneath the skeleton's object, so they
// are transforms like any other and carry what hangs on them (body parts, a racket in a hand).
// The pose a bone has when it is added is its rest pose; clips are offsets from it.
//
// Attachments are objects that are not children of a bone yet must follow one (a character's hats
// or hair kept in their own group beside the bones): after the animation pass each is given its
// bone's pose relative to the skeleton's object, times the offset it had when it was attached.

#include "platform/animation/BonePose.h"
#include "platform/core/Component.h"

#include <span>
#include <string_view>
#include <vector>

namespace Platform {

class AnimationSystem;
class StepMotion;

class Skeleton final : public Component {
public:
    static constexpr int NoBone = -1;

    ~Skeleton() override;

    // The bone's parent must be the skeleton's object, an earlier bone, or an object beneath one;
    // parents come before children, so a pass in bone order sees each parent's pose first.
    int AddBone(Object& bone);
    int BoneCount() const { return static_cast<int>(_bones.size()); }
    int FindBone(std::string_view name) const;
    Object* GetBone(int index) const;
    Object* FindBoneObject(std::string_view name) const { return GetBone(FindBone(name)); }
    // Nearest bone above this one; NoBone for a bone at the top.
    int ParentBone(int index) const;
    const BonePose& Rest(int index) const { return _rest[static_cast<size_t>(index)]; }
    std::span<const BonePose> RestPose() const { return _rest; }

    void ReadPose(std::span<BonePose> out) const;
    void WritePose(std::span<const BonePose> pose);
    void ResetToRest() { WritePose(_rest); }
    // The bone's position and rotation relative to the skeleton's object, through its parents.
    BonePose ModelPose(int index) const;

    // The follower must be a child of the skeleton's object.
    void Attach(Object& follower, int bone);
    void UpdateAttachments();
    // For a drawn frame: each follower moves as its bone is drawn.
    void FollowAttachments(StepMotion& motion) const;
    size_t AttachmentCount() const { return _attachments.size(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    friend class ActiveRagdoll;

    struct Attachment {
        Object* follower;
        int bone;
        BonePose offset; // follower relative to the bone
        // A follower placed before this one lies above its bone, so its bone's pose is read afresh.
        bool freshPose;
        int sameBone; // an earlier attachment on the same bone, whose bone pose it shares; or -1
    };

    std::vector<Object*> _bones;
    std::vector<int> _parents;
    std::vector<BonePose> _rest;
    std::vector<Attachment> _attachments;
    std::vector<BonePose> _attachmentBones; // each attachment's bone pose, this update
    // Inside the animation pass: every bone's model pose as the bones stand now, when the ragdoll
    // that read them left them so; null otherwise.
    const std::vector<BonePose>* _knownModel = nullptr;
    AnimationSystem* _system = nullptr;
};

} // namespace Platform
