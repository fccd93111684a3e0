/*
 * Keeps the tree of objects and takes each component through creation, enabling, its first frame,
 * the phases and removal. A new component passes from the creation queue to _added, and MergeAdded
 * gives it a place in the run order and in the hook lists that the phases walk. Objects own their
 * components, and the scene's component lists hold plain pointers, so a sweep takes the doomed out
 * of each list before it frees anything. Waking and sleeping go through NotifyActivity, which
 * keeps the hook lists and the epoch in step.
 */
#include "platform/core/Scene.h"

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <algorithm>

namespace Platform {

Scene::Scene(Engine& engine) : _engine(&engine) {
}

namespace {
// Counts the steps up to the root, 0 for a root itself. It follows parent pointers, so the
// ancestors must still exist, which holds only while children are freed before parents.
int Depth(const Object& object) {
    int depth = 0;
    for (const Object* walk = object.GetParent(); walk; walk = walk->GetParent()) {
        ++depth;
    }
    return depth;
}

// Deepest first, and at equal depth from the back: a component going away may still read its
// parents' transforms. In place, so a sweep during play allocates nothing.
void FreeChildrenFirst(std::vector<std::unique_ptr<Object>>& objects) {
    int deepest = 0;
    for (const auto& object : objects) {
        deepest = std::max(deepest, Depth(*object));
    }
    for (int depth = deepest; depth >= 0; --depth) {
        for (size_t i = objects.size(); i-- > 0;) {
            // A freed slot stays in place as null until the final clear, so later passes must skip
            // it.
            if (objects[i] && Depth(*objects[i]) == depth) {
                objects[i].reset();
            }
        }
    }
    objects.clear();
}
} // namespace

// The pointer lists are emptied before the objects they point into go. Reversing first makes the
// walk from the back free objects of equal depth in creation order, while a sweep frees the newest
// first.
Scene::~Scene() {
    _components.clear();
    for (auto& list : _hookLists) {
        list.clear();
    }
    std::reverse(_objects.begin(), _objects.end());
    FreeChildrenFirst(_objects);
}

Object& Scene::CreateObject(std::string name, Object* parent) {
    auto object = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& created = *object;
    created._ref = _registry.Add(&created);
    _objects.push_back(std::move(object));
    if (parent) {
        created._parent = parent;
        parent->_children.push_back(&created);
        // A child made under a sleeping parent starts asleep, so its components get no OnEnable
        // until the parent wakes.
        created._activeInHierarchy = parent->_activeInHierarchy;
    } else {
        _roots.push_back(&created);
    }
    return created;
}

// Only flags the object and its subtree; pointers to them stay valid until the sweep. A second
// call does nothing.
void Scene::Destroy(Object& object) {
    if (object._destroyed) {
        return;
    }
    MarkDestroyed(object);
    _sweepNeeded = true;
}

// Flags the whole subtree, so that a sweep can judge each object by its own flag without looking
// at its ancestors. It does not ask for the sweep; the caller does.
void Scene::MarkDestroyed(Object& object) {
    object._destroyed = true;
    for (Object* child : object._children) {
        MarkDestroyed(*child);
    }
}

// Only the roots' persistent flag counts: a persistent child of an ordinary root goes with it, and
// every child of a persistent root stays.
void Scene::Clear() {
    for (Object* root : _roots) {
        if (!root->_persistent) {
            MarkDestroyed(*root);
        }
    }
    _sweepNeeded = true;
    Sweep();
}

// Runs the disable hooks, drops the plain pointers, then frees. It must not be called from within
// a phase, since it erases from the hook lists without moving the cursor. Clear calls it at once,
// so the same holds there.
void Scene::Sweep() {
    if (!_sweepNeeded) {
        return;
    }
    // Lowered before the hooks run, so that a Destroy made by one of them asks for another sweep.
    _sweepNeeded = false;
    // Disable hooks run while every doomed object still exists.
    for (const auto& object : _objects) {
        if (!object->_destroyed) {
            continue;
        }
        for (const auto& component : object->_components) {
            if (component->_enabledNotified) {
                // Lowered before the hook, so one wake-up cannot bring two OnDisable calls.
                component->_enabledNotified = false;
                component->OnDisable();
            }
        }
    }
    // Components taken off a living object go the same way.
    for (const auto& object : _objects) {
        if (object->_destroyed) {
            continue;
        }
        for (const auto& component : object->_components) {
            if (component->_removed && component->_enabledNotified) {
                component->_enabledNotified = false;
                component->OnDisable();
            }
        }
    }
    // Reads both the component and its object, so all the lists must be purged while both still
    // exist.
    auto doomed = [](Component* component) {
        return component->_removed || component->_object->_destroyed;
    };
    std::erase_if(_components, doomed);
    for (auto& list : _hookLists) {
        std::erase_if(list, doomed);
    }
    std::erase_if(_added, doomed);
    std::erase_if(_awaitingCreate, doomed);
    std::erase_if(_awaitingFirstFrame, doomed);
    for (const auto& object : _objects) {
        if (!object->_destroyed) {
            continue;
        }
        if (object->_parent == nullptr) {
            RemoveRoot(*object);
        } else if (!object->_parent->_destroyed) {
            // Only a surviving parent needs its child list mended; the list of a doomed parent
            // goes with the parent.
            auto& siblings = object->_parent->_children;
            siblings.erase(std::find(siblings.begin(), siblings.end(), object.get()));
        }
        _registry.Remove(object->_ref);
    }
    for (auto& object : _objects) {
        if (object->_destroyed) {
            // Moving leaves null in the slot, which the erase below removes. The objects are thus
            // out of _objects before their destructors run.
            _freed.push_back(std::move(object));
        }
    }
    std::erase_if(_objects, [](const std::unique_ptr<Object>& object) { return object == nullptr; });
    FreeChildrenFirst(_freed);
    for (const auto& object : _objects) {
        // Components taken off living objects are freed here, once no scene list points to them.
        std::erase_if(object->_components,
                      [](const std::unique_ptr<Component>& component) { return component->_removed; });
    }
}

namespace {
// Keeps the build depth right when a builder or a creation hook throws.
struct DepthGuard {
    explicit DepthGuard(int& counter) : depth(counter) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};
} // namespace

void Scene::Build(const std::function<void()>& build) {
    // What the build and the creation hooks reach by a static name is this engine's.
    Engine::Scope scope(*_engine);
    {
        DepthGuard guard(_buildDepth);
        build();
    }
    // Checked after the guard has let go, so only the outermost build flushes: a nested one goes
    // from depth 2 back to 1 and leaves its components queued. If the build throws, this line is
    // not reached and no creation hook runs.
    if (_buildDepth == 0) {
        FlushCreated();
    }
}

void Scene::FlushCreated() {
    // Hooks may build more; keep the depth up so those join the queue instead of running inside us.
    DepthGuard guard(_buildDepth);
    std::vector<Component*> batch;
    while (!_awaitingCreate.empty()) {
        // Takes the queue in rounds: what a hook registers lands in the emptied queue and forms
        // the next batch. Execution order therefore holds within a batch, not across batches, and
        // the stable sort keeps equal ones in the order they were registered.
        batch.swap(_awaitingCreate);
        _awaitingCreate.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->executionOrder < b->executionOrder;
        });
        for (Component* component : batch) {
            if (component->_object->_destroyed || component->_created) {
                continue;
            }
            // Set before OnCreate, because NotifyActivity ignores a component not yet created, and
            // the hook may switch its own component on or off.
            component->_created = true;
            _added.push_back(component);
            _awaitingFirstFrame.push_back(component);
            component->OnCreate();
            NotifyActivity(*component);
        }
        batch.clear();
    }
}

// Outside a build the creation hooks run before this returns; inside one the component only joins
// the queue.
void Scene::Register(Component& component) {
    if (_buildDepth > 0) {
        _awaitingCreate.push_back(&component);
        return;
    }
    component._created = true;
    _added.push_back(&component);
    _awaitingFirstFrame.push_back(&component);
    component.OnCreate();
    NotifyActivity(component);
}

// Compares what the component should be with what it was last told, so repeated calls bring no
// repeated hook. The new state is stored before the hook runs, so a hook that toggles its own
// component is handled as a further change.
void Scene::NotifyActivity(Component& component) {
    if (!component._created) {
        return;
    }
    bool wanted = component.IsActiveAndEnabled();
    if (wanted == component._enabledNotified) {
        return;
    }
    component._enabledNotified = wanted;
    // Only a component that waits for its first frame, coming awake, can start; whatever only went
    // to sleep, had started already, or changed nothing leaves the waiting ones unwalked.
    if (wanted && !component._started) {
        ++_activityEpoch;
    }
    // Sequence 0 means not merged yet; MergeAdded then puts the component into the hook lists,
    // once its place in the order is known.
    if (wanted && component._sequence != 0) {
        JoinHookLists(component);
    } else if (!wanted) {
        _pruneNeeded = true;
    }
    if (wanted) {
        component.OnEnable();
    } else {
        component.OnDisable();
    }
}

// The epoch must move along with the queue, or RunFirstFrames would see no change and skip the
// walk.
void Scene::AwaitFirstFrame(Component& component) {
    _awaitingFirstFrame.push_back(&component);
    ++_activityEpoch;
}

void Scene::AddRoot(Object& object) {
    _roots.push_back(&object);
}

void Scene::RemoveRoot(Object& object) {
    auto found = std::find(_roots.begin(), _roots.end(), &object);
    if (found != _roots.end()) {
        _roots.erase(found);
    }
}

ObjectRef Scene::Renew(Object& object) {
    object._ref = _registry.Renew(object._ref);
    return object._ref;
}

Object* Scene::Find(std::string_view name) const {
    for (Object* root : _roots) {
        if (root->_destroyed) {
            continue;
        }
        if (root->name == name) {
            return root;
        }
        if (Object* found = root->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

// Searches in creation order, not down the tree as Find does.
Object* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : _objects) {
        if (!object->_destroyed && object->tag == tag) {
            return object.get();
        }
    }
    return nullptr;
}

// Orders by execution order, then by merge sequence, so a component that wakes again returns to
// its old place among equals.
bool Scene::RunsBefore(const Component* a, const Component* b) {
    return a->executionOrder < b->executionOrder ||
           (a->executionOrder == b->executionOrder && a->_sequence < b->_sequence);
}

void Scene::MergeAdded() {
    if (_added.empty()) {
        return;
    }
    for (Component* component : _added) {
        // Lands behind all components of equal order: adding order 0 to orders 0, 0, 5 inserts at
        // index 2. That matches the rising sequence numbers RunsBefore relies on.
        auto at = std::upper_bound(
            _components.begin(), _components.end(), component,
            [](const Component* a, const Component* b) { return a->executionOrder < b->executionOrder; });
        _components.insert(at, component);
        component->_sequence = ++_lastSequence;
        if (component->_enabledNotified) {
            JoinHookLists(*component);
        }
    }
    _added.clear();
    ++_activityEpoch;
}

void Scene::JoinHookLists(Component& component) {
    for (int hook = 0; hook < 3; ++hook) {
        if (component._inHookList[hook] || component._hookUnused[hook]) {
            continue;
        }
        auto& list = _hookLists[hook];
        auto at = std::upper_bound(list.begin(), list.end(), &component, RunsBefore);
        size_t index = static_cast<size_t>(at - list.begin());
        list.insert(at, &component);
        component._inHookList[hook] = true;
        // Woken during this hook's phase: behind the walk it waits for the next frame, ahead it
        // runs when reached, as if it had been in the list all along.
        if (hook == _iteratedHook && index <= _cursor) {
            ++_cursor;
        }
    }
}

void Scene::PruneHookLists() {
    if (!_pruneNeeded) {
        return;
    }
    _pruneNeeded = false;
    for (int hook = 0; hook < 3; ++hook) {
        std::erase_if(_hookLists[hook], [hook](Component* component) {
            if (component->_enabledNotified && !component->_hookUnused[hook]) {
                return false;
            }
            // Cleared so that JoinHookLists will take the component in again when it wakes.
            component->_inHookList[hook] = false;
            return true;
        });
    }
}

template <class Hook>
void Scene::ForEachRunning(int hook, Hook call) {
    // Only a wake-up changes the list inside a phase, and it moves the cursor along.
    const auto& list = _hookLists[hook];
    _iteratedHook = hook;
    for (_cursor = 0; _cursor < list.size(); ++_cursor) {
        Component* component = list[_cursor];
        // Sleepers stay listed until the prune below, and awake components may not have had their
        // first frame, so both are checked at each call.
        if (component->_started && component->IsActiveAndEnabled()) {
            call(*component);
        }
    }
    _iteratedHook = -1;
    PruneHookLists();
}

void Scene::RunFirstFrames() {
    MergeAdded();
    // The waiting ones only start once something became active or was added.
    if (_activityEpoch == _firstFramesEpoch) {
        return;
    }
    // A change made by a first-frame hook below gets its own walk next frame.
    const uint64_t walked = _activityEpoch;
    // The walk uses its own list, because hooks may add to _awaitingFirstFrame meanwhile. Swapping
    // keeps the capacity of both vectors.
    _firstFrameScratch.swap(_awaitingFirstFrame);
    _awaitingFirstFrame.clear();
    for (Component* component : _firstFrameScratch) {
        if (component->_object->_destroyed || component->_started) {
            continue;
        }
        if (component->IsActiveAndEnabled()) {
            component->_started = true;
            component->OnFirstFrame();
        } else {
            _awaitingFirstFrame.push_back(component);
        }
    }
    _firstFrameScratch.clear();
    // Components made by the hooks above take their place in the order now, but the phases pass
    // over them until their own first frame.
    MergeAdded();
    // If the walk began at epoch 7 and a hook raised it to 8, storing 7 makes the next call walk
    // again.
    _firstFramesEpoch = walked;
}

void Scene::RunFixedStep() {
    ForEachRunning(0, [](Component& component) { component.OnFixedStep(); });
}

void Scene::RunFrame() {
    ForEachRunning(1, [](Component& component) { component.OnFrame(); });
}

void Scene::RunLateFrame() {
    ForEachRunning(2, [](Component& component) { component.OnLateFrame(); });
}

// Application events reach every live component, started or not: a pause may come before the first frame.
void Scene::DeliverPause(bool paused) {
    MergeAdded();
    size_t count = _components.size();
    // A component that a hook creates goes to _added and waits for a later merge, so it does not
    // hear of this pause.
    for (size_t i = 0; i < count; ++i) {
        if (_components[i]->IsActiveAndEnabled()) {
            _components[i]->OnPause(paused);
        }
    }
}

void Scene::DeliverQuit() {
    MergeAdded();
    size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        if (_components[i]->IsActiveAndEnabled()) {
            _components[i]->OnQuit();
        }
    }
}

void Scene::DeliverContact(Object& object, const Contact& contact) {
    if (object._destroyed) {
        return;
    }
    // The size is read again on each turn and the component reached by index, because a hook may
    // add a component to this object and move the vector's storage. Those still waiting for
    // OnCreate are passed over.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._created && component.IsActiveAndEnabled()) {
            component.OnContact(contact);
        }
    }
}

} // namespace Platform
