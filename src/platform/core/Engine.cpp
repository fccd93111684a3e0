#include "platform/core/Engine.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/PoolManager.h"
#include "platform/core/StepMotion.h"
#include "platform/core/TweenEngine.h"

#include <algorithm>

namespace Platform {

namespace {
// A stall longer than this many fixed steps is dropped rather than caught up.
constexpr int MaxFixedStepsPerFrame = 50;
} // namespace

Engine::Engine()
    : _scene(std::make_unique<Scene>(*this)), _calls(_scene->Registry(), time),
      _tweens(std::make_unique<TweenEngine>(_scene->Registry())),
      _pools(std::make_unique<PoolManager>(*_scene)) {
}

Engine::~Engine() {
    // Components may hold resources of the systems (bodies of the physics world): they go first.
    _pools.reset();
    _scene->_motion = nullptr;
    _scene.reset();
    _tweens.reset();
    while (!_systems.empty()) {
        _systems.pop_back();
    }
}

StepMotion& Engine::RecordStepMotion() {
    if (!_motion) {
        _motion = std::make_unique<StepMotion>();
        _scene->_motion = _motion.get();
    }
    return *_motion;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("no scene named " + std::string(name));
        return false;
    }
    _pendingLoad = std::string(name);
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    auto found = _builders.find(name);
    if (found == _builders.end()) {
        Log::Error("no scene named " + std::string(name));
        return false;
    }
    SceneBuilder builder = found->second;
    for (const auto& system : _systems) {
        system->OnSceneUnloading();
    }
    _pools->Clear();
    _scene->Clear();
    _scene->SetName(std::string(name));
    _scene->Build([&] { builder(*this); });
    return true;
}

// The frame, in its one fixed order:
//   input; first-frame hooks; fixed steps (each: every OnFixedStep, the physics step, contacts);
//   every OnFrame; animation and its events; deferred calls that came due; tweens; every
//   OnLateFrame; constraints; render; destruction of what was destroyed; a pending scene load.
void Engine::Step(float unscaledDeltaTime) {
    float real = std::max(0.0f, unscaledDeltaTime);
    float scaled = std::min(real, Time::MaximumDeltaTime) * std::max(0.0f, time.timeScale);
    time.unscaledDeltaTime = real;
    time.unscaledTime += real;
    time.deltaTime = scaled;
    time.time += scaled;
    ++time.frameCount;
    if (_motion) {
        _motion->BeginFrame();
    }

    for (size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->OnInput();
    }
    _scene->RunFirstFrames();
    time.fixedAccumulator += scaled;
    RunFixedSteps();
    _scene->RunFrame();
    for (size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->OnAnimate(scaled);
    }
    _calls.RunDue(time.time);
    _tweens->Update(scaled, real);
    _scene->RunLateFrame();
    for (size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->OnConstrain();
    }
    for (size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->OnRender();
    }
    _scene->Sweep();
    if (!_pendingLoad.empty()) {
        std::string name = std::move(_pendingLoad);
        _pendingLoad.clear();
        LoadSceneNow(name);
    }
}

void Engine::RunFixedSteps() {
    // Read the step every time round: slow motion changes it from inside a step.
    constexpr double Tolerance = 1e-9;
    int steps = 0;
    while (true) {
        float step = time.fixedDeltaTime;
        PLATFORM_ASSERT(step > 0.0f, "fixedDeltaTime must be positive");
        if (step <= 0.0f) {
            time.fixedDeltaTime = step = Time::DefaultFixedDeltaTime;
        }
        if (time.fixedAccumulator + Tolerance < step) {
            break;
        }
        if (steps == MaxFixedStepsPerFrame) {
            time.fixedAccumulator = 0.0;
            break;
        }
        time.fixedAccumulator -= step;
        time.fixedTime += step;
        ++time.fixedStepCount;
        ++steps;
        time.inFixedStep = true;
        if (_motion) {
            _motion->BeginStep(time.fixedStepCount);
        }
        _scene->RunFixedStep();
        for (size_t i = 0; i < _systems.size(); ++i) {
            _systems[i]->OnPhysicsStep(step);
        }
        for (size_t i = 0; i < _systems.size(); ++i) {
            _systems[i]->OnDispatchContacts();
        }
        if (_motion) {
            _motion->EndStep(*_scene);
        }
        time.inFixedStep = false;
    }
    if (time.fixedAccumulator < 0.0) {
        time.fixedAccumulator = 0.0;
    }
}

void Engine::Pause(bool paused) {
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    _scene->DeliverPause(paused);
    for (size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->OnApplicationPause(paused);
    }
}

void Engine::Quit() {
    if (_quit) {
        return;
    }
    _quit = true;
    _scene->DeliverQuit();
}

} // namespace Platform
