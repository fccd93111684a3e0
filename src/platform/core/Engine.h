#pragma once
// The engine context: time, the one random generator, the scene and its loading, deferred calls,
// tweens, pools and the systems of the other modules. Step() runs one frame in the fixed order
// written out in Engine.cpp.

#include "platform/core/DeferredCalls.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Platform {

class PoolManager;
class StepMotion;
class TweenEngine;

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Random random;

    Scene& GetScene() { return *_scene; }
    DeferredCalls& Calls() { return _calls; }
    TweenEngine& Tweens() { return *_tweens; }
    PoolManager& Pools() { return *_pools; }

    // The system of type T, made on first use with T(Engine&) and kept for the engine's life.
    template <class T>
    T& System() {
        auto found = _systemIndex.find(std::type_index(typeid(T)));
        if (found != _systemIndex.end()) {
            return static_cast<T&>(*found->second);
        }
        auto system = std::make_unique<T>(*this);
        T& made = *system;
        _systemIndex.emplace(std::type_index(typeid(T)), system.get());
        _systems.push_back(std::move(system));
        return made;
    }
    template <class T>
    T* FindSystem() {
        auto found = _systemIndex.find(std::type_index(typeid(T)));
        return found != _systemIndex.end() ? static_cast<T*>(found->second) : nullptr;
    }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the scene now: everything but the persistent objects goes, then the builder runs.
    bool LoadSceneNow(std::string_view name);
    // The asynchronous load of the game: takes effect at the end of the current frame.
    bool LoadScene(std::string_view name);
    bool IsLoadPending() const { return !_pendingLoad.empty(); }

    // From now on, what each fixed step moves is kept for drawing between fixed steps (a renderer
    // asks for it; headless runs never do). Null until then.
    StepMotion& RecordStepMotion();
    const StepMotion* GetStepMotion() const { return _motion.get(); }
    StepMotion* GetStepMotion() { return _motion.get(); }

    // One frame of the given real duration.
    void Step(float unscaledDeltaTime);
    void Pause(bool paused);
    void Quit();
    bool IsPaused() const { return _paused; }
    bool HasQuit() const { return _quit; }

private:
    void RunFixedSteps();

    std::unique_ptr<Scene> _scene;
    DeferredCalls _calls;
    std::unique_ptr<TweenEngine> _tweens;
    std::unique_ptr<PoolManager> _pools;
    std::unique_ptr<StepMotion> _motion;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::map<std::type_index, EngineSystem*> _systemIndex;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::string _pendingLoad;
    bool _paused = false;
    bool _quit = false;
};

} // namespace Platform
