#pragma once
// What the files that make clips share: the engine and rig names they key by, under short names,
// and a new clip. Only those files include this: the short names would crowd any other.

#include "assets/AnimationTimings.h"
#include "assets/CharacterRig.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

#include <memory>
#include <string>

namespace Project::Scripts::ClipMaking {

using Platform::AnimationClip;
using Platform::AnimatorCondition;
using Platform::AnimatorController;
using Platform::Vec3;
using Rig = CharacterRig;
using T = AnimationTimings;

inline std::shared_ptr<AnimationClip> NewClip(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

} // namespace Project::Scripts::ClipMaking
