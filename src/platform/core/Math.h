#pragma once
// Vector types and the game's angle convention: Euler angles in degrees, applied z first, then x,
// then y. y is up; +90 about y turns +z into +x and +90 about x turns +z into -y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat QuatIdentity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Quat EulerToQuat(Vec3 degrees);
// Angles in [0, 360), as an inspector would show them.
Vec3 QuatToEuler(Quat rotation);

Mat4 ComposeTrs(Vec3 position, Quat rotation, Vec3 scale);

float Clamp01(float value);
float Lerp(float a, float b, float t);

} // namespace Platform
