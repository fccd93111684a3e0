#pragma once
// The engine context: time, the one random generator, the scene and its loading, deferred calls,
// tweens, pools, the systems of the other modules and the slots of the game's static names. Step()
// runs one frame in the fixed order written out in Engine.cpp; in every phase the systems run in
// the order they declare (SystemOrder), whatever order they were made in.

#include "platform/core/DeferredCalls.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/InstanceRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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

    // The system of type T, made on first use with T(Engine&) and kept for the engine's life; it
    // takes its place among the others by the T::Order it declares.
    template <class T>
    T& System() {
        static_assert(std::is_same_v<std::remove_cv_t<decltype(T::Order)>, SystemOrder>,
                      "an engine system declares its place in the frame: static constexpr SystemOrder Order");
        auto found = _systemIndex.find(std::type_index(typeid(T)));
        if (found != _systemIndex.end()) {
            return static_cast<T&>(*found->second);
        }
        auto system = std::make_unique<T>(*this);
        T& made = *system;
        _systemIndex.emplace(std::type_index(typeid(T)), system.get());
        AddSystem(std::move(system), T::Order);
        return made;
    }
    template <class T>
    T* FindSystem() {
        auto found = _systemIndex.find(std::type_index(typeid(T)));
        return found != _systemIndex.end() ? static_cast<T*>(found->second) : nullptr;
    }

    // The systems as every phase runs them.
    const std::vector<EngineSystem*>& Systems() const { return _ordered; }

    // The engine running on this thread: the one stepping, building or loading a scene, delivering
    // a pause or a quit, or being torn down; between those, the one whose run ended last. Null
    // before any ran and once that one is gone. The game's static names read it.
    static Engine* Current();
    // Makes `engine` current while it lives, then hands back to the one current before. For code
    // that calls into one of several engines from outside their frames.
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class Engine;
        Engine* _engine;
        Scope* _outer;
    };

    InstanceRegistry& Instances() { return _instances; }
    const InstanceRegistry& Instances() const { return _instances; }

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
    // Where a phase's walk over the systems is: a system made during the walk moves it on when it
    // lands before it. Walks may nest (a pause delivered from inside a frame).
    struct SystemWalk {
        size_t next = 0;
        SystemWalk* outer = nullptr;
    };
    template <class Hook>
    void ForEachSystem(Hook hook);
    void AddSystem(std::unique_ptr<EngineSystem> system, SystemOrder order);
    void RunFixedSteps();

    std::unique_ptr<Scene> _scene;
    DeferredCalls _calls;
    std::unique_ptr<TweenEngine> _tweens;
    std::unique_ptr<PoolManager> _pools;
    std::unique_ptr<StepMotion> _motion;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::map<std::type_index, EngineSystem*> _systemIndex;
    std::vector<EngineSystem*> _ordered; // by declared order; of one order, as made
    std::vector<SystemOrder> _orders;    // beside _ordered
    SystemWalk* _walk = nullptr;         // the innermost walk going on
    InstanceRegistry _instances;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::string _pendingLoad;
    bool _paused = false;
    bool _quit = false;
};

} // namespace Platform
