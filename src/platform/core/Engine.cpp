/*
 * Drives one frame of the engine and the lifetimes of what it owns. Step advances the clocks, then
 * takes the scene, the systems, the deferred calls and the tweens through their phases, with as
 * many fixed steps in the middle as the accumulated scaled time pays for. Each entry point that
 * runs game code opens a Scope first, so Engine::Current finds this engine through a per-thread
 * chain of scopes. Phases reach the systems through ForEachSystem, whose walk AddSystem corrects
 * when a system is made midway.
 */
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

// The scopes open on this thread, innermost first, and the engine whose outermost scope ended last.
thread_local Engine::Scope* tInnermost = nullptr;
thread_local Engine* tLastRun = nullptr;
} // namespace

// A scope whose engine has been destroyed holds null and is passed over, so the search goes on
// outward before falling back to the last engine run.
Engine* Engine::Current() {
    for (Scope* scope = tInnermost; scope != nullptr; scope = scope->_outer) {
        if (scope->_engine != nullptr) {
            return scope->_engine;
        }
    }
    return tLastRun;
}

Engine::Scope::Scope(Engine& engine) : _engine(&engine), _outer(tInnermost) {
    tInnermost = this;
}

Engine::Scope::~Scope() {
    tInnermost = _outer;
    // Only the outermost scope records its engine; a nested one just hands back to the scope
    // around it.
    if (_outer == nullptr && _engine != nullptr) {
        tLastRun = _engine;
    }
}

template <class Hook>
void Engine::ForEachSystem(Hook hook) {
    // Walks by index, since a hook may make a system and the insertion can reallocate _ordered,
    // which would invalidate iterators.
    SystemWalk walk;
    walk.outer = _walk;
    _walk = &walk;
    while (walk.next < _ordered.size()) {
        EngineSystem* system = _ordered[walk.next++];
        hook(*system);
    }
    _walk = walk.outer;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system, SystemOrder order) {
    // upper_bound puts a newcomer after those of equal order, which keeps them in the order they
    // were made.
    const auto at = std::upper_bound(_orders.begin(), _orders.end(), order);
    const size_t index = static_cast<size_t>(at - _orders.begin());
    _orders.insert(at, order);
    _ordered.insert(_ordered.begin() + static_cast<std::ptrdiff_t>(index), system.get());
    // While the system at index 2 runs, next is 3. An insertion at index 1 shifts the running
    // system to 3, so next becomes 4; otherwise it would run twice. An insertion at 3 leaves next
    // alone, and the newcomer runs in this same walk.
    for (SystemWalk* walk = _walk; walk != nullptr; walk = walk->outer) {
        if (index < walk->next) {
            ++walk->next;
        }
    }
    _systems.push_back(std::move(system));
}

Engine::Engine()
    : _scene(std::make_unique<Scene>(*this)), _calls(_scene->Registry(), time),
      _tweens(std::make_unique<TweenEngine>(_scene->Registry())),
      _pools(std::make_unique<PoolManager>(*_scene)) {
}

Engine::~Engine() {
    {
        Scope scope(*this);
        // Components may hold resources of the systems (bodies of the physics world): they go first.
        _pools.reset();
        _scene->_motion = nullptr;
        _scene.reset();
        _tweens.reset();
        // The plain pointers go before their owners, then the systems are destroyed last made
        // first.
        _ordered.clear();
        while (!_systems.empty()) {
            _systems.pop_back();
        }
    }
    // Runs after the inner scope has closed, because that closing may itself have set tLastRun to
    // this engine. Scopes still open further out are emptied so that their ends don't record a
    // dead engine.
    for (Scope* scope = tInnermost; scope != nullptr; scope = scope->_outer) {
        if (scope->_engine == this) {
            scope->_engine = nullptr;
        }
    }
    if (tLastRun == this) {
        tLastRun = nullptr;
    }
}

StepMotion& Engine::RecordStepMotion() {
    // Made once; later calls return the same recorder, and the scene borrows a plain pointer to
    // it.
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
    // An unknown name returns before anything is torn down, leaving the present scene as it was.
    auto found = _builders.find(name);
    if (found == _builders.end()) {
        Log::Error("no scene named " + std::string(name));
        return false;
    }
    Scope scope(*this);
    // A copy, so that a builder registering its own name again doesn't replace the function being
    // run.
    SceneBuilder builder = found->second;
    // Systems hear of the unloading while the old objects still exist.
    ForEachSystem([](EngineSystem& system) { system.OnSceneUnloading(); });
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
    Scope scope(*this);
    float real = std::max(0.0f, unscaledDeltaTime);
    // The cap applies before the time scale, and a negative scale counts as zero. The unscaled
    // clock takes the full real time.
    float scaled = std::min(real, Time::MaximumDeltaTime) * std::max(0.0f, time.timeScale);
    time.unscaledDeltaTime = real;
    time.unscaledTime += real;
    time.deltaTime = scaled;
    time.time += scaled;
    ++time.frameCount;
    if (_motion) {
        _motion->BeginFrame();
    }

    ForEachSystem([&](EngineSystem& system) { system.OnInput(); });
    _scene->RunFirstFrames();
    time.fixedAccumulator += scaled;
    RunFixedSteps();
    _scene->RunFrame();
    ForEachSystem([&](EngineSystem& system) { system.OnAnimate(scaled); });
    _calls.RunDue(time.time);
    _tweens->Update(scaled, real);
    _scene->RunLateFrame();
    ForEachSystem([&](EngineSystem& system) { system.OnConstrain(); });
    ForEachSystem([&](EngineSystem& system) { system.OnRender(); });
    _scene->Sweep();
    if (!_pendingLoad.empty()) {
        // Taken out before loading, so a LoadScene called by the builder stays pending for the
        // next frame's end.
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
        // The tolerance lets a step run when rounding leaves the accumulator a hair short. With
        // 0.05 gathered and a step of 0.02, two steps run and about 0.01 waits for the next frame.
        if (time.fixedAccumulator + Tolerance < step) {
            break;
        }
        // Reached only when yet another step is due after the limit; at a step of 0.02 that is
        // about one second of backlog caught up, and the rest is discarded.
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
        ForEachSystem([step](EngineSystem& system) { system.OnPhysicsStep(step); });
        ForEachSystem([](EngineSystem& system) { system.OnDispatchContacts(); });
        if (_motion) {
            _motion->EndStep(*_scene);
        }
        time.inFixedStep = false;
    }
    // A step taken within the tolerance can leave the accumulator just below zero.
    if (time.fixedAccumulator < 0.0) {
        time.fixedAccumulator = 0.0;
    }
}

void Engine::Pause(bool paused) {
    if (_paused == paused) {
        return;
    }
    Scope scope(*this);
    // Set before delivery, so a hook asking for the same state again returns at once.
    _paused = paused;
    _scene->DeliverPause(paused);
    ForEachSystem([paused](EngineSystem& system) { system.OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (_quit) {
        return;
    }
    Scope scope(*this);
    _quit = true;
    _scene->DeliverQuit();
}

} // namespace Platform
