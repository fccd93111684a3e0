/*
 * Builds particles, trails and debug lines as fresh vertex data on the CPU for each draw, then
 * streams it to GL. Create has to succeed first, since it makes the programs and vertex arrays the
 * draws rely on. Particles are gathered into one list, ordered by system, copied into draw order
 * and uploaded once; trails and lines both end in DrawColored, sharing one program and one buffer.
 * The scratch vectors are members that are cleared and refilled, so their capacity carries over
 * between frames. Trails and particles test depth without writing it, and put blending, culling
 * and depth writes back afterwards.
 */
#include "platform/render/EffectsRenderer.h"

#include "platform/effects/EffectsSystem.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/graphics/PoseSnapshot.h"
#include "platform/physics/DebugLine.h"
#include "platform/render/RenderView.h"
#include "platform/render/ShaderSources.h"

#include <algorithm>
#include <cstddef>

namespace Platform {

namespace {

// Two triangles covering the square from -1 to 1, as x, y pairs: the six vertices each instanced
// draw asks for.
constexpr float QuadCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

// Alpha has its own factors. Additive drawing leaves the target's alpha as it was, while ordinary
// blending accumulates coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
void SetBlend(bool additive) {
    glEnable(GL_BLEND);
    if (additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

} // namespace

// Stops at the first program that fails to build and returns false with no vertex array or buffer
// made yet.
bool EffectsRenderer::Create(GlslDialect dialect, std::string& error) {
    using namespace ShaderSources;
    // In ParticleSprite's order.
    const char* defines[SpriteCount] = {"#define SOFT_DOT\n", "#define SPARK\n", "#define STAR\n",
                                        "#define SQUARE\n"};
    // The sprite's value indexes both the defines and _particles, so the table's length is tied to
    // Square's value: 3 == 4 - 1.
    static_assert(static_cast<int>(ParticleSprite::Square) == SpriteCount - 1);
    for (int sprite = 0; sprite < SpriteCount; ++sprite) {
        ParticleProgram& p = _particles[sprite];
        if (!p.program.Build(dialect, "particle", ParticleVertex, ParticleFragment, error, defines[sprite])) {
            return false;
        }
        p.viewProjection = p.program.Uniform("u_viewProjection");
        p.right = p.program.Uniform("u_cameraRight");
        p.up = p.program.Uniform("u_cameraUp");
        p.forward = p.program.Uniform("u_cameraForward");
    }
    if (!_ribbons.Build(dialect, "ribbon", RibbonVertex, RibbonFragment, error)) {
        return false;
    }
    _rViewProjection = _ribbons.Uniform("u_viewProjection");

    _particleArray.Create();
    _quad.Create();
    _particleBuffer.Create();
    glBindVertexArray(_particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, _quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QuadCorners), QuadCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    // Attributes 1 to 4 advance once per instance, whereas the corner in attribute 0 advances per
    // vertex. Their pointers are left to DrawParticles, because each draw starts at a different
    // byte offset.
    for (GLuint i = 1; i <= 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }

    // Ribbon pointers can be set once here: DrawColored puts its vertices at the start of this
    // same buffer each time.
    _ribbonArray.Create();
    _ribbonBuffer.Create();
    glBindVertexArray(_ribbonArray);
    glBindBuffer(GL_ARRAY_BUFFER, _ribbonBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                          reinterpret_cast<const void*>(offsetof(ColoredVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                          reinterpret_cast<const void*>(offsetof(ColoredVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Works in three passes: collect world-space instances with one run per system, sort the runs,
// then draw neighbouring runs together. Only whole systems are sorted; particles inside one keep
// the system's own order.
void EffectsRenderer::DrawParticles(const EffectsSystem& effects, const RenderView& view) {
    _instances.clear();
    _runs.clear();
    for (ParticleSystem* system : effects.ParticleSystems()) {
        if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0) {
            continue;
        }
        // A system that simulates in its object's space moves as its object is drawn. One that
        // leaves its particles in the world behind an object drawn between fixed steps shows
        // those born before that moment only, so they never come out ahead of their emitter.
        const bool local = system->main.simulationSpace == SimulationSpace::Local;
        Mat4 toWorld = local ? view.poses->LocalToWorld(system->GetObject()) : system->SimulationToWorld();
        // Zero turns the age test below off. With a lag of 0.01, a particle aged 0.004 is skipped
        // and one aged 0.012 is drawn.
        const float bornBefore =
            !local && view.poses->Correction(system->GetObject()) != Mat4(1.0f) ? view.poses->Lag() : 0.0f;
        // Velocities are directions, so they take the matrix without its translation.
        glm::mat3 turn(toWorld);
        auto positions = system->Positions();
        auto velocities = system->Velocities();
        auto sizes = system->Sizes();
        auto colors = system->Colors();
        auto rotations = system->Rotations();
        const ParticleLook& look = system->look;
        SystemRun run{0.0f, look.blend == ParticleBlend::Additive, static_cast<int>(look.sprite),
                      _instances.size(), positions.size()};
        Vec3 sum(0.0f);
        for (size_t i = 0; i < positions.size(); ++i) {
            if (bornBefore > 0.0f && system->Age(i) < bornBefore) {
                continue;
            }
            Vec3 world = Vec3(toWorld * Vec4(positions[i], 1.0f));
            sum += world;
            _instances.push_back({Vec4(world, sizes[i]), colors[i], Vec4(turn * velocities[i], look.stretch),
                                  rotations[i] * DegreesToRadians});
        }
        // Replaces the provisional count, since particles may have been skipped. A run left empty
        // is dropped here, before its count is used as a divisor.
        run.count = _instances.size() - run.first;
        if (run.count == 0) {
            continue;
        }
        // Depth is measured along the view direction from the particles' mean position, not as
        // straight distance: with the camera at the origin looking down -z, a mean of (3, 0, -10)
        // has depth 10.
        run.depth = glm::dot(sum / static_cast<float>(run.count) - view.cameraPosition, view.cameraForward);
        _runs.push_back(run);
    }
    if (_instances.empty()) {
        return;
    }
    // Stable, so systems at equal depth keep the order in which they were collected instead of
    // swapping places.
    std::stable_sort(_runs.begin(), _runs.end(),
                     [](const SystemRun& a, const SystemRun& b) { return a.depth > b.depth; });
    // Runs refer to _instances by index, so that list stays put and a copy is laid out in draw
    // order. Neighbouring runs then lie end to end and can share a draw.
    _sorted.clear();
    for (const SystemRun& run : _runs) {
        _sorted.insert(_sorted.end(), _instances.begin() + static_cast<ptrdiff_t>(run.first),
                       _instances.begin() + static_cast<ptrdiff_t>(run.first + run.count));
    }

    // Uniform values belong to a program and stay with it, so all the programs are set up once
    // here and the draw loop only has to switch between them.
    for (const ParticleProgram& p : _particles) {
        p.program.Use();
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
        glUniform3fv(p.right, 1, &view.cameraRight[0]);
        glUniform3fv(p.up, 1, &view.cameraUp[0]);
        glUniform3fv(p.forward, 1, &view.cameraForward[0]);
    }
    glEnable(GL_DEPTH_TEST);
    // Solid surfaces still hide particles, but particles write no depth and so cannot cut holes in
    // those drawn after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_sorted.size() * sizeof(ParticleInstance)),
                 _sorted.data(), GL_STREAM_DRAW);
    size_t start = 0;
    size_t runIndex = 0;
    while (runIndex < _runs.size()) {
        bool additive = _runs[runIndex].additive;
        int sprite = _runs[runIndex].sprite;
        size_t count = 0;
        // Only neighbours are merged, which keeps the far-to-near order. Runs of 10 and 5 alike,
        // then 7 with another blend, give a draw of 15 from instance 0 and a draw of 7 from
        // instance 15.
        while (runIndex < _runs.size() && _runs[runIndex].additive == additive &&
               _runs[runIndex].sprite == sprite) {
            count += _runs[runIndex].count;
            ++runIndex;
        }
        // Instanced draws in GL 3.3 and ES 3.0 take no first instance, so the pointers are moved
        // to the batch's first instance instead. They refer to the buffer bound to
        // GL_ARRAY_BUFFER, which must still be _particleBuffer.
        auto base = static_cast<uintptr_t>(start * sizeof(ParticleInstance));
        constexpr auto Stride = static_cast<GLsizei>(sizeof(ParticleInstance));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, Stride,
                              reinterpret_cast<const void*>(base + offsetof(ParticleInstance, centerSize)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride,
                              reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
        glVertexAttribPointer(
            3, 4, GL_FLOAT, GL_FALSE, Stride,
            reinterpret_cast<const void*>(base + offsetof(ParticleInstance, velocityStretch)));
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, Stride,
                              reinterpret_cast<const void*>(base + offsetof(ParticleInstance, spin)));
        _particles[sprite].program.Use();
        SetBlend(additive);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
        ++_drawCalls;
        start += count;
    }
    _particlesDrawn += static_cast<int>(_sorted.size());
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Ribbons are collected into one list per blend, with no sorting by depth; the alpha list is drawn
// before the additive one.
void EffectsRenderer::DrawTrails(const EffectsSystem& effects, const RenderView& view) {
    _alphaRibbons.clear();
    _additiveRibbons.clear();
    for (TrailRenderer* trail : effects.Trails()) {
        auto laid = trail->Points();
        if (!trail->IsActiveAndEnabled() || laid.size() < 2) {
            continue;
        }
        // The head is drawn where its object is drawn, between fixed steps; points laid after
        // that moment are left out, so the ribbon never runs ahead of what it trails.
        const bool hasHead = laid.size() > trail->LaidCount();
        size_t count = laid.size();
        Vec3 head{0.0f};
        if (hasHead) {
            head = view.poses->Position(trail->GetObject());
            // Laid points younger than the lag are dropped from the newest end, then one place is
            // added for the head. With five laid points, the last two aged 0.006 and 0.002, and a
            // lag of 0.01, count falls to 3 and ends at 4. If none survive, count is 1 and the
            // trail is skipped below.
            if (head != laid.back().position) {
                count = trail->LaidCount();
                while (count > 0 && laid[count - 1].age < view.poses->Lag()) {
                    --count;
                }
                ++count;
            }
        }
        // The last index stands for the head, wherever trimming has put it.
        auto at = [&](size_t i) -> Vec3 {
            return hasHead && i + 1 == count ? head : laid[i].position;
        };
        // Width and colour of the head come from the newest point, even when points before it were
        // trimmed.
        auto point = [&](size_t i) -> const TrailPoint& {
            return hasHead && i + 1 == count ? laid.back() : laid[i];
        };
        if (count < 2) {
            continue;
        }
        auto& out = trail->blend == ParticleBlend::Additive ? _additiveRibbons : _alphaRibbons;
        // Each point's two edge vertices, the ribbon turned to face the camera.
        auto edge = [&](size_t i, Vec3& left, Vec3& right) {
            Vec3 position = at(i);
            // Direction runs from the previous point to the next, clamped at the ends: with four
            // points, index 0 uses 1 - 0, index 2 uses 3 - 1 and index 3 uses 3 - 2.
            Vec3 along = at(i + 1 < count ? i + 1 : i) - at(i > 0 ? i - 1 : i);
            Vec3 toEye = view.cameraPosition - position;
            Vec3 side = glm::cross(along, toEye);
            // The cross product vanishes when points coincide or the ribbon runs straight at the
            // eye; the camera's right then stands in, avoiding a division by zero.
            float length = glm::length(side);
            side = length > 1e-6f ? side / length : view.cameraRight;
            side *= 0.5f * point(i).width;
            left = position - side;
            right = position + side;
        };
        Vec3 left0;
        Vec3 right0;
        edge(0, left0, right0);
        // Each segment starts from the edge the last one ended on, so there are no gaps at the
        // joins. Four points make three segments, or 18 vertices.
        for (size_t i = 1; i < count; ++i) {
            Vec3 left1;
            Vec3 right1;
            edge(i, left1, right1);
            const Vec4& c0 = point(i - 1).color;
            const Vec4& c1 = point(i).color;
            out.push_back({left0, c0});
            out.push_back({right0, c0});
            out.push_back({right1, c1});
            out.push_back({left0, c0});
            out.push_back({right1, c1});
            out.push_back({left1, c1});
            left0 = left1;
            right0 = right1;
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (!_alphaRibbons.empty()) {
        SetBlend(false);
        DrawColored(_alphaRibbons, GL_TRIANGLES, view);
    }
    if (!_additiveRibbons.empty()) {
        SetBlend(true);
        DrawColored(_additiveRibbons, GL_TRIANGLES, view);
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void EffectsRenderer::DrawLines(const std::vector<DebugLine>& lines, const RenderView& view) {
    if (lines.empty()) {
        return;
    }
    _lineVertices.clear();
    for (const DebugLine& line : lines) {
        _lineVertices.push_back({line.from, Vec4(line.color, 1.0f)});
        _lineVertices.push_back({line.to, Vec4(line.color, 1.0f)});
    }
    // Over everything: the point is to see colliders inside the meshes.
    glDisable(GL_DEPTH_TEST);
    DrawColored(_lineVertices, GL_LINES, view);
    glEnable(GL_DEPTH_TEST);
}

// Callers choose blending and depth state beforehand. The buffer's contents are replaced on each
// call, so a second call in the same frame does not need the first one's vertices.
void EffectsRenderer::DrawColored(const std::vector<ColoredVertex>& vertices, unsigned mode,
                                  const RenderView& view) {
    _ribbons.Use();
    glUniformMatrix4fv(_rViewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glBindVertexArray(_ribbonArray);
    glBindBuffer(GL_ARRAY_BUFFER, _ribbonBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColoredVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    ++_drawCalls;
    glBindVertexArray(0);
}

} // namespace Platform
