/*
 * Appends each line Bullet draws to a vector that the caller owns. The drawer never empties that
 * vector, and the vector must outlive it.
 */
#pragma once
// Bullet's debug drawing, turned into our debug lines.

#include "platform/physics/DebugLine.h"
#include "platform/physics/bullet/BulletIncludes.h"

#include <vector>

namespace Platform {

class DebugLineDrawer final : public btIDebugDraw {
public:
    explicit DebugLineDrawer(std::vector<DebugLine>& out) : _out(&out) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        _out->push_back({FromBullet(from), FromBullet(to), FromBullet(color)});
    }
    // A negative distance, meaning penetration, draws against the normal: normal (0, 1, 0) with
    // distance -0.1 goes 0.1 down.
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int,
                          const btVector3& color) override {
        drawLine(point, point + normal * distance, color);
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { _mode = mode; }
    int getDebugMode() const override { return _mode; }

private:
    std::vector<DebugLine>* _out;
    // Bullet asks for this mode to choose what to draw; contact points need DBG_DrawContactPoints
    // added.
    int _mode = DBG_DrawWireframe | DBG_DrawConstraints;
};

} // namespace Platform
