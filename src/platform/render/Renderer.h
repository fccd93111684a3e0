#pragma once
// Draws an engine's scene into a framebuffer: the main camera's view of the lit meshes, blob
// shadows, blended meshes, particles, trails and world texts, then the UI canvas on top. The
// picture fills the target: the camera's view widens to the target's shape (Camera::referenceAspect)
// and the canvases grow to it (Canvas::SizeFor), so nothing is stretched and nothing is barred.
// Needs a current GL 3.3 core or GLES 3.0 context; GL types stay out of this header.

#include "platform/render/GlslDialect.h"
#include "platform/render/Letterbox.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class EffectsRenderer;
class Engine;
class PoseSnapshot;
class SceneRenderer;
class UiRenderer;
struct DebugLine;

struct RenderTarget {
    unsigned framebuffer = 0; // 0: the window's own
    int width = 0;            // pixels
    int height = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0; // of the lit meshes and blob shadows
    int meshRenderers = 0;
    int particles = 0;
};

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Null, with the reason in `error`, when a shader does not build.
    static std::unique_ptr<Renderer> Create(GlslDialect dialect, std::string& error);

    void Render(Engine& engine, const RenderTarget& target);
    // Call once a frame, after Render (and after the swap in a window): waits until the frame
    // before this one is done, so the driver never holds more than two frames of queued work,
    // however fast the frames come (a software driver otherwise queues them without bound).
    void LimitFramesInFlight();

    // The colliders' and joints' wireframes over the picture (the debug panel's switch).
    bool showPhysicsLines = false;

    GlslDialect Dialect() const { return _dialect; }
    // Where the picture went in the last target: all of it.
    PixelRect Viewport() const { return _viewport; }
    const RenderStats& Stats() const { return _stats; }

private:
    explicit Renderer(GlslDialect dialect);

    GlslDialect _dialect;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<EffectsRenderer> _effects;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<PoseSnapshot> _poses;
    std::vector<DebugLine> _lines;
    PixelRect _viewport;
    RenderStats _stats;
    void* _previousFrame = nullptr; // the fence of the frame before, a GLsync
};

} // namespace Platform
