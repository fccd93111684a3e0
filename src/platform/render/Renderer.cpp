/*
 * Turns the engine's current state into a finished picture. Create builds the three sub-renderers;
 * Render then clears the target, works out one RenderView and hands it to the passes in a fixed
 * order. Opaque meshes go first because blob shadows and blended meshes are tested against the
 * depth they leave, and the canvases go last, over the rest. Counters are reset at the start and
 * gathered into the stats at the end. LimitFramesInFlight keeps one fence from call to call, so it
 * belongs after each Render.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/PoseSnapshot.h"
#include "platform/physics/DebugLine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/EffectsRenderer.h"
#include "platform/render/GlApi.h"
#include "platform/render/RenderView.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/services/AdsStandIn.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {

// Takes the eye from the snapshot and not from the object itself, so the camera and the meshes are
// placed at the same moment between steps. The viewport's height must be above zero, which Render
// checks before calling. The view keeps a pointer to `poses`, which has to outlive it.
RenderView MakeView(const GraphicsWorld& world, const Camera& camera, const PixelRect& viewport,
                    const PoseSnapshot& poses) {
    RenderView view;
    view.poses = &poses;
    view.aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    view.viewportWidth = viewport.width;
    view.viewportHeight = viewport.height;
    const Object& eye = camera.GetObject();
    const Vec3 eyePosition = poses.Position(eye);
    const Quat eyeRotation = poses.Rotation(eye);
    view.view = Camera::ViewMatrix(eyePosition, eyeRotation);
    view.projection = camera.ProjectionMatrix(view.aspect);
    view.viewProjection = view.projection * view.view;
    // Clip-space planes from the rows of the matrix: w + x, w - x, and so on for y and z.
    const Mat4& m = view.viewProjection;
    // glm indexes by column first, so row r is gathered across the four columns.
    Vec4 rows[4];
    for (int r = 0; r < 4; ++r) {
        rows[r] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    }
    // A visible point has -w <= x <= w. The left half reads w + x >= 0, the right half w - x >= 0,
    // so both planes give positive values on the inner side, the sign that Sees relies on.
    for (int axis = 0; axis < 3; ++axis) {
        view.frustum[axis * 2] = rows[3] + rows[axis];
        view.frustum[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (Vec4& plane : view.frustum) {
        // Sees compares the plane's result with a radius in world units, which holds only for a
        // normal of length 1; one of length 2 would double the distances.
        plane /= glm::length(Vec3(plane));
    }
    view.cameraPosition = eyePosition;
    view.cameraRight = eyeRotation * Vec3(1.0f, 0.0f, 0.0f);
    view.cameraUp = eyeRotation * Vec3(0.0f, 1.0f, 0.0f);
    view.cameraForward = eyeRotation * Vec3(0.0f, 0.0f, 1.0f);
    view.groundHeight = world.groundHeight;
    // Without a sun the defaults of RenderView stay in place.
    if (const Light* sun = world.Sun()) {
        view.toSun = -sun->Direction();
        view.sunColor = sun->color * sun->intensity;
        view.skyColor = sun->skyColor;
        view.groundColor = sun->groundColor;
        view.shadowStrength = sun->shadowStrength;
    }
    return view;
}

} // namespace

Renderer::Renderer(GlslDialect dialect)
    : _dialect(dialect), _scene(std::make_unique<SceneRenderer>()),
      _effects(std::make_unique<EffectsRenderer>()), _ui(std::make_unique<UiRenderer>()),
      _poses(std::make_unique<PoseSnapshot>()) {
}

// Deleting the fence is a GL call, so the context must still be current here.
Renderer::~Renderer() {
    if (_previousFrame) {
        glDeleteSync(static_cast<GLsync>(_previousFrame));
    }
}

// Fences the frame just submitted, then waits for the fence of the one before: the call after
// frame 3 marks frame 3 and waits for frame 2. The first call finds no earlier fence and returns
// at once. The result of the wait is ignored, so a timeout only lets the frame go on.
void Renderer::LimitFramesInFlight() {
    GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (_previousFrame) {
        auto previous = static_cast<GLsync>(_previousFrame);
#if defined(__EMSCRIPTEN__)
        // WebGL allows no wait at all (its longest is 0): the browser paces the frames itself.
        constexpr GLuint64 Timeout = 0;
#else
        // Flushing makes sure the fence is reached; a second at most, should a driver hang.
        constexpr GLuint64 Timeout = 1'000'000'000u;
#endif
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, Timeout);
        glDeleteSync(previous);
    }
    _previousFrame = frame;
}

std::unique_ptr<Renderer> Renderer::Create(GlslDialect dialect, std::string& error) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<Renderer> renderer(new Renderer(dialect));
    if (!renderer->_scene->Create(dialect, error) || !renderer->_effects->Create(dialect, error) ||
        !renderer->_ui->Create(dialect, error)) {
        return nullptr;
    }
    return renderer;
}

// The order of the steps matters: the poses are captured before the view is made, and DrawOpaque
// collects the items that DrawTransparent later draws. An empty target gets cleared and leaves the
// stats at zero.
void Renderer::Render(Engine& engine, const RenderTarget& target) {
    _stats = {};
    _scene->ResetCounters();
    _effects->ResetCounters();
    _ui->ResetCounters();
    // The scene fills the target: the camera widens its view to the target's shape.
    _viewport =
        target.width > 0 && target.height > 0 ? PixelRect{0, 0, target.width, target.height} : PixelRect{};

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // glClear obeys the scissor box and the depth mask, so both are set here; otherwise state left
    // by an earlier pass could keep part of the target, or its depth, from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width, target.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (_viewport.width <= 0 || _viewport.height <= 0) {
        return;
    }
    glViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
    glScissor(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
    glEnable(GL_SCISSOR_TEST);

    // Found, not made: a scene without effects or UI leaves those systems unborn.
    GraphicsWorld& world = engine.System<GraphicsWorld>();
    UiSystem* ui = engine.FindSystem<UiSystem>();
    const Camera* camera = world.MainCamera();
    // With no camera this dark grey is the whole scene, though the UI is still drawn over it.
    Vec4 background = camera ? camera->backgroundColor : Vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (camera) {
        // The first frame drawn starts the recording: the frames after it are drawn between
        // fixed steps.
        engine.RecordStepMotion();
        // MakeView reads the camera's pose out of this snapshot, so it has to be filled first.
        _poses->Capture(engine);
        RenderView view = MakeView(world, *camera, _viewport, *_poses);
        _scene->DrawOpaque(world, view);
        _scene->DrawBlobShadows(world, view);
        _scene->DrawTransparent(view);
        if (const EffectsSystem* effects = engine.FindSystem<EffectsSystem>()) {
            _effects->DrawTrails(*effects, view);
            _effects->DrawParticles(*effects, view);
        }
        if (ui) {
            _ui->DrawWorldTexts(*ui, view);
        }
        PhysicsWorld* physics = engine.FindSystem<PhysicsWorld>();
        if (showPhysicsLines && physics) {
            // The vector is a member so that its storage is reused from frame to frame.
            _lines.clear();
            physics->CollectDebugLines(_lines);
            _effects->DrawLines(_lines, view);
        }
    }

    const JoystickRegistry* joysticks = engine.FindSystem<JoystickRegistry>();
    const AdsStandIn* ads = engine.FindSystem<AdsStandIn>();
    bool overlay = ads && ads->Overlay().showing;
    bool sticks = joysticks && !joysticks->All().empty();
    if (ui || overlay || sticks) {
        // An overlay or a joystick needs a canvas to lie on, so the UI system is made here if the
        // scene has none.
        UiSystem& canvasUi = ui ? *ui : engine.System<UiSystem>();
        // The canvases are sized for the screen the UI was told of; a target of another shape gets
        // them whole and unstretched, centred.
        Vec2 canvas = canvasUi.CanvasSize();
        // A 1080x1920 canvas on a 1000x1000 target gets 563x1000 pixels, starting at x 218.
        PixelRect place = Letterbox::Fit(target.width, target.height, canvas.x / canvas.y);
        glViewport(place.x, place.y, place.width, place.height);
        glScissor(place.x, place.y, place.width, place.height);
        _ui->DrawCanvases(canvasUi, joysticks, overlay ? &ads->Overlay() : nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    _stats.drawCalls = _scene->DrawCalls() + _effects->DrawCalls() + _ui->DrawCalls();
    _stats.triangles = _scene->Triangles();
    _stats.meshRenderers = static_cast<int>(world.Renderers().size());
    _stats.particles = _effects->ParticlesDrawn();
}

} // namespace Platform
