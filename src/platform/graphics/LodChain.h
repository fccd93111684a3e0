#pragma once
// Coarser stand-ins for a mesh, for when it is small on the screen. Each level is drawn while the
// object's bounding ball spans fewer pixels of the picture's height than the level's limit; above
// every limit the renderer's own mesh is drawn. A crowd of round body parts a few pixels across
// looks the same with a fraction of the triangles, and a software rasteriser pays for each one.
// Every level must have the full mesh's sub-meshes, so that the material slots still fit.

#include <memory>
#include <vector>

namespace Platform {

class Mesh;

class LodChain {
public:
    struct Level {
        std::shared_ptr<const Mesh> mesh;
        float belowPixels;
    };

    // Coarser levels after finer ones, each with a lower limit than the one before.
    void Add(std::shared_ptr<const Mesh> mesh, float belowPixels);
    const std::vector<Level>& Levels() const { return _levels; }

    // The mesh to draw for a ball `pixels` across on the screen: the coarsest level whose limit it
    // stays under, else `full`.
    const std::shared_ptr<const Mesh>& Choose(const std::shared_ptr<const Mesh>& full, float pixels) const;

    // Pixels across the picture's height that a ball of `diameter` metres at `depth` metres in front
    // of the camera spans, for a projection whose y scale is `projectionScale` (its [1][1] entry, the
    // cotangent of half the vertical field of view). Anything at or behind the eye counts as huge.
    static float PixelsAcross(float diameter, float depth, float projectionScale, int viewportHeight);

private:
    std::vector<Level> _levels;
};

} // namespace Platform
