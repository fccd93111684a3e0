#pragma once
// The physical bonus coin: a flat gold disc with a kinematic rigid body and its BonusCoin, built
// under the given parent (an ObjectPool template, should a pool hold coins). Nothing in the match
// spawns one; whatever does calls BonusCoin::Spawned to send it leaping.

namespace Platform {
class Object;
class Scene;
} // namespace Platform

namespace Project::Scripts {

Platform::Object& BuildBonusCoin(Platform::Scene& scene, Platform::Object& parent);

} // namespace Project::Scripts
