/*
 * Picks a mesh by how many pixels its object spans, from levels kept in falling order of their
 * limits.
 */
#include "platform/graphics/LodChain.h"

#include "platform/core/Assert.h"

#include <limits>

namespace Platform {

void LodChain::Add(std::shared_ptr<const Mesh> mesh, float belowPixels) {
    PLATFORM_ASSERT(_levels.empty() || belowPixels < _levels.back().belowPixels,
                    "a coarser level of detail takes over at a smaller size");
    _levels.push_back({std::move(mesh), belowPixels});
}

const std::shared_ptr<const Mesh>& LodChain::Choose(const std::shared_ptr<const Mesh>& full,
                                                    float pixels) const {
    const std::shared_ptr<const Mesh>* chosen = &full;
    for (const Level& level : _levels) {
        // Falling limits let the search stop here: with limits 40 and 15, 20 pixels passes the
        // first, stops at the second and returns the first level's mesh.
        if (pixels >= level.belowPixels) {
            break;
        }
        chosen = &level.mesh;
    }
    return *chosen;
}

float LodChain::PixelsAcross(float diameter, float depth, float projectionScale, int viewportHeight) {
    if (depth <= 1e-4f) {
        return std::numeric_limits<float>::infinity();
    }
    // A 1 m ball at 10 m, with scale 2 and height 1000, spans 100 pixels.
    return diameter * projectionScale / depth * 0.5f * static_cast<float>(viewportHeight);
}

} // namespace Platform
