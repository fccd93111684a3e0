#pragma once
// Sits on each body of an active ragdoll and hands the body's contacts on to the bone it stands for,
// so that components on the bone hear them as if the bone carried the collider.

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace Platform {

class RagdollBodyLink final : public Component {
public:
    explicit RagdollBodyLink(ObjectRef boneObject) : bone(boneObject) {}

    ObjectRef bone;

    void OnContact(const Contact& contact) override;
};

} // namespace Platform
