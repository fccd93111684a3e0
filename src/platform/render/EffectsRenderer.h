#pragma once
// Internal to the renderer: particles as camera-facing instanced quads (systems far to near, one
// draw per run of systems alike in sprite and blend), trails as ribbons turned toward the camera
// (one draw per blend), and the physics debug lines.

#include "platform/core/Math.h"
#include "platform/render/GlObject.h"
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace Platform {

class EffectsSystem;
class PhysicsWorld;
struct DebugLine;
struct RenderView;

class EffectsRenderer {
public:
    EffectsRenderer() = default;
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    bool Create(GlslDialect dialect, std::string& error);
    void DrawParticles(const EffectsSystem& effects, const RenderView& view);
    void DrawTrails(const EffectsSystem& effects, const RenderView& view);
    void DrawLines(const std::vector<DebugLine>& lines, const RenderView& view);

    int DrawCalls() const { return _drawCalls; }
    int ParticlesDrawn() const { return _particlesDrawn; }
    void ResetCounters() { _drawCalls = _particlesDrawn = 0; }

private:
    static constexpr int SpriteCount = 4; // ParticleSprite's values

    struct ParticleInstance {
        Vec4 centerSize;
        Vec4 color;
        Vec4 velocityStretch;
        float spin; // radians
    };
    struct ParticleProgram {
        ShaderProgram program;
        GLint viewProjection = -1, right = -1, up = -1, forward = -1;
    };
    struct ColoredVertex {
        Vec3 position;
        Vec4 color;
    };
    struct SystemRun {
        float depth;
        bool additive;
        int sprite;
        size_t first;
        size_t count;
    };

    void DrawColored(const std::vector<ColoredVertex>& vertices, unsigned mode, const RenderView& view);

    ParticleProgram _particles[SpriteCount];
    ShaderProgram _ribbons;
    GlVertexArray _particleArray;
    GlBuffer _quad;
    GlBuffer _particleBuffer;
    GlVertexArray _ribbonArray;
    GlBuffer _ribbonBuffer;
    std::vector<ParticleInstance> _instances;
    std::vector<SystemRun> _runs;
    std::vector<ParticleInstance> _sorted;
    std::vector<ColoredVertex> _alphaRibbons;
    std::vector<ColoredVertex> _additiveRibbons;
    std::vector<ColoredVertex> _lineVertices;
    int _drawCalls = 0;
    int _particlesDrawn = 0;
    GLint _rViewProjection = -1;
};

} // namespace Platform
