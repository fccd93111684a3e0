#pragma once
// Bounce and friction of a contact from the two colliders' materials, in place of Bullet's
// products. Bullet asks through process-wide callbacks; they only read the objects they are given,
// so every world can share them.

#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/bullet/BulletIncludes.h"

namespace Platform {

class MaterialCombiner {
public:
    static void Install();
    static float Combine(float a, MaterialCombine modeA, float b, MaterialCombine modeB);

private:
    static bool OnContactPoint(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0,
                               int index0, const btCollisionObjectWrapper* wrap1, int part1, int index1);
    static btScalar BodyBounce(const btCollisionObject* object0, const btCollisionObject* object1);
    static btScalar BodyFriction(const btCollisionObject* object0, const btCollisionObject* object1);
};

} // namespace Platform
