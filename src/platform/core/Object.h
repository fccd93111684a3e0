#pragma once
// A scene object: identity (name, tag, layer), an active flag, a transform in a parent/children
// hierarchy and the components that give it behaviour. Objects are made and destroyed by the Scene.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectLayer.h"
#include "platform/core/ObjectRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ChangeWatch;
class Engine;
class Scene;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    std::string tag;
    ObjectLayer layer{*this}; // 0..31, for ray-cast masks

    ObjectRef GetRef() const { return _ref; }
    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const;

    // Activity. Deactivating an object disables every component beneath it.
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }
    // Persistent objects survive a scene reload.
    bool IsPersistent() const { return _persistent; }
    void SetPersistent(bool persistent);

    // Hierarchy.
    Object* GetParent() const { return _parent; }
    void SetParent(Object* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return _children.size(); }
    // Room for this many children in all, so parenting up to that many never allocates.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    Object* GetChild(size_t index) const;
    Object* FindChild(std::string_view childName) const;
    // Depth-first search of the whole subtree, self excluded.
    Object* FindDescendant(std::string_view descendantName) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Object& ancestor) const;

    // Local pose, relative to the parent.
    Vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) {
        NoteMove();
        _localPosition = position;
        Invalidate();
    }
    Quat GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation) {
        NoteMove();
        _localRotation = glm::normalize(rotation);
        Invalidate();
    }
    Vec3 GetLocalEulerAngles() const { return QuatToEuler(_localRotation); }
    void SetLocalEulerAngles(Vec3 degrees) {
        NoteMove();
        _localRotation = EulerToQuat(degrees);
        Invalidate();
    }
    Vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) {
        _localScale = scale;
        Invalidate();
    }

    // World pose.
    Vec3 GetPosition() const;
    void SetPosition(Vec3 position);
    Quat GetRotation() const;
    void SetRotation(Quat rotation);
    Vec3 GetEulerAngles() const { return QuatToEuler(GetRotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    // Scale as seen in the world; exact without rotated non-uniform parents.
    Vec3 GetLossyScale() const;
    Mat4 GetLocalToWorld() const;
    Mat4 GetWorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return GetRotation() * local; }
    Vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    Vec3 Right() const { return TransformDirection({1, 0, 0}); }
    Vec3 Up() const { return TransformDirection({0, 1, 0}); }

    // Components. Adding during a scene build defers the creation hooks to the end of the build.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    // Self first, then the subtree depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Object* child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
        for (Object* child : _children) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // Takes a component off at the end of the frame, as destroying an object does; it stops
    // receiving hooks at once.
    void RemoveComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    const std::vector<Object*>& Children() const { return _children; }

private:
    friend class ChangeWatch;
    friend class ObjectLayer;
    friend class Scene;
    friend class StepMotion;
    Object(Scene& scene, std::string objectName);

    // Tells the scene's step motion, when a renderer records one, that the local pose is about to
    // change.
    void NoteMove();
    void NoteTeleport();

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void DetachFromParent();
    // Marks this pose and every pose beneath it for recomputation on the next read.
    void Invalidate() {
        if (_clean != 0) {
            InvalidateSubtree();
        }
    }
    void InvalidateSubtree();
    void ListWatches() {
        if (_watches) {
            ListAllWatches();
        }
    }
    void ListAllWatches();

    Scene* _scene;
    ObjectRef _ref;
    Object* _parent = nullptr;
    std::vector<Object*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    ChangeWatch* _watches = nullptr; // told of every change to the world pose, scale or layer
    Vec3 _localPosition{0.0f};
    Quat _localRotation = QuatIdentity();
    Vec3 _localScale{1.0f};
    // World pose, computed on first read after a change. Reading a child's pose always reads
    // (and so cleans) part of its parent's, so an object with nothing clean has nothing clean
    // beneath it either, and invalidation can stop there.
    enum CleanBit : uint8_t {
        CleanMatrix = 1,
        CleanInverse = 2,
        CleanPosition = 4,
        CleanRotation = 8,
        CleanScale = 16,
    };
    mutable uint8_t _clean = 0;
    mutable Mat4 _localToWorld{1.0f};
    mutable Mat4 _worldToLocal{1.0f};
    mutable Vec3 _worldPosition{0.0f};
    mutable Quat _worldRotation = QuatIdentity();
    mutable Vec3 _lossyScale{1.0f};
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _persistent = false;
    // The fixed step that last moved this object, and its entry there (StepMotion's).
    uint64_t _motionStep = 0;
    uint32_t _motionSlot = 0;
};

} // namespace Platform
