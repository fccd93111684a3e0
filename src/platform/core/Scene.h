#pragma once
// Owns every object and runs the components' hooks. Creation hooks of a build (a scene builder or
// a pool's item template) wait until the build ends, so components can find each other. Destroying
// flags the object now and frees it at the end of the frame.

#include "platform/core/ObjectRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Component;
class Engine;
class Object;
class StepMotion;
struct Contact;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *_engine; }
    const std::string& Name() const { return _name; }

    Object& CreateObject(std::string name, Object* parent = nullptr);
    void Destroy(Object& object);
    // Everything but the persistent objects, at once; used by a scene reload.
    void Clear();

    // Runs build with creation hooks held back until it returns; builds may nest.
    void Build(const std::function<void()>& build);
    bool IsBuilding() const { return _buildDepth > 0; }

    // First root-level or nested object with this name, active or not.
    Object* Find(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    const std::vector<Object*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }
    const ObjectRegistry& Registry() const { return _registry; }
    Object* Resolve(ObjectRef ref) const { return _registry.Resolve(ref); }
    bool IsAlive(ObjectRef ref) const { return _registry.IsAlive(ref); }
    ObjectRef Renew(Object& object);

    // Frame phases, called by the Engine.
    void RunFirstFrames();
    void RunFixedStep();
    void RunFrame();
    void RunLateFrame();
    void DeliverPause(bool paused);
    void DeliverQuit();
    void DeliverContact(Object& object, const Contact& contact);
    void Sweep();

private:
    friend class Object;
    friend class Component;
    friend class Engine;

    void SetName(std::string name) { _name = std::move(name); }
    void Register(Component& component);
    void AddRoot(Object& object);
    void RemoveRoot(Object& object);
    void NotifyActivity(Component& component);
    void AwaitFirstFrame(Component& component);
    void NotifyHookUnused() { _pruneNeeded = true; }
    void FlushCreated();
    void MergeAdded();
    void MarkDestroyed(Object& object);
    template <class Hook>
    void ForEachRunning(int hook, Hook call);
    static bool RunsBefore(const Component* a, const Component* b);
    void JoinHookLists(Component& component);
    void PruneHookLists();

    Engine* _engine;
    StepMotion* _motion = nullptr; // the engine's, while a renderer records it
    std::string _name;
    ObjectRegistry _registry;
    std::vector<std::unique_ptr<Object>> _objects;
    std::vector<Object*> _roots;
    std::vector<Component*> _components; // every live component, sorted by execution order
    // Per hook (fixed step, frame, late frame), in the same order: the components that are awake
    // (enabled, on an active object) and whose hook is not the base's empty one. One that goes to
    // sleep stays until the next prune; the loops check each one as they reach it.
    std::vector<Component*> _hookLists[3];
    int _iteratedHook = -1; // the list a phase is walking, and where it is
    size_t _cursor = 0;
    uint64_t _lastSequence = 0;
    std::vector<Component*> _added; // created since the last merge
    std::vector<Component*> _awaitingCreate;
    std::vector<Component*> _awaitingFirstFrame;
    std::vector<Component*> _firstFrameScratch;
    std::vector<std::unique_ptr<Object>> _freed; // kept for its capacity
    int _buildDepth = 0;
    bool _sweepNeeded = false;
    bool _pruneNeeded = false;
    // Bumped by every change that may let a waiting component start; unchanged, nothing can.
    uint64_t _activityEpoch = 0;
    uint64_t _firstFramesEpoch = ~uint64_t{0};
};

} // namespace Platform
