#pragma once
// The ragdoll the animation tests share: a block on the bone "Base" with a limb hanging from it on
// a hinge, on the bone "Limb".

#include "platform/animation/ActiveRagdoll.h"

namespace Platform::Testing {

inline ActiveRagdollDef PendulumRagdoll() {
    ActiveRagdollDef def;
    RagdollBodyDef block;
    block.bone = "Base";
    RagdollShapeDef cube;
    cube.shape = RagdollShape::Box;
    cube.size = Vec3(0.3f);
    block.shapes.push_back(cube);
    block.mass = 5.0f;
    def.bodies.push_back(block);
    RagdollBodyDef hanging;
    hanging.bone = "Limb";
    hanging.parent = "Base";
    RagdollShapeDef rod;
    rod.radius = 0.06f;
    rod.height = 0.4f;
    rod.center = {0.0f, -0.2f, 0.0f};
    hanging.shapes.push_back(rod);
    hanging.mass = 2.0f;
    hanging.joint.kind = JointKind::Hinge;
    hanging.joint.lowerAngle = -90.0f;
    hanging.joint.upperAngle = 90.0f;
    def.bodies.push_back(hanging);
    return def;
}

} // namespace Platform::Testing
