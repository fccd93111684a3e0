/*
 * Maintains the object tree, each object's effective activity and its world pose. Local position,
 * rotation and scale are the stored truth; world values are worked out through the parent on first
 * read and kept under the bits in _clean. A setter that moves an object notes the motion first,
 * then writes the local value, then invalidates, which clears the caches beneath and tells the
 * watches. An object sits in exactly one ordered list, its parent's children or the scene's roots,
 * and reparenting moves it between them. Component registration, activity notices and removal are
 * handed to the scene.
 */
#include "platform/core/Object.h"

#include "platform/core/Assert.h"
#include "platform/core/ChangeWatch.h"
#include "platform/core/Scene.h"
#include "platform/core/StepMotion.h"

#include <algorithm>

namespace Platform {

Object::Object(Scene& scene, std::string objectName) : name(std::move(objectName)), _scene(&scene) {
}

Object::~Object() {
    // Components go first and newest first, so a component may still reach the ones it was built on.
    while (!_components.empty()) {
        // A vector doesn't promise the order in which it destroys its elements, so they are popped
        // one by one.
        _components.pop_back();
    }
}

Engine& Object::GetEngine() const {
    return _scene->GetEngine();
}

void Object::NoteMove() {
    if (StepMotion* motion = _scene->_motion) {
        motion->Note(*this);
    }
}

// For a change of place that isn't a movement: reactivation and reparenting come here rather than
// to NoteMove.
void Object::NoteTeleport() {
    if (StepMotion* motion = _scene->_motion) {
        motion->Cut(*this);
    }
}

// Under an inactive parent only the object's own flag changes; the effective state follows once
// the parent becomes active.
void Object::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // Descendants depend on this result and their own flags, so if it hasn't changed, nothing
    // beneath can have either.
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    if (now) {
        NoteTeleport(); // what comes back, out of a pool say, is drawn where it now is
    }
    for (const auto& component : _components) {
        _scene->NotifyActivity(*component);
    }
    // Indexing checks the size afresh each time, so the loop survives children being added during
    // the calls.
    for (size_t i = 0; i < _children.size(); ++i) {
        _children[i]->RefreshActiveInHierarchy(now);
    }
}

void Object::SetPersistent(bool persistent) {
    PLATFORM_ASSERT(!persistent || _parent == nullptr, "only a root object can persist across scene loads");
    _persistent = persistent;
}

// Leaves the object in neither list, so the caller must add it to one straight after. It must be
// in its current list, as the result of find is erased unchecked.
void Object::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        _parent = nullptr;
    } else {
        _scene->RemoveRoot(*this);
    }
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
    if (parent == _parent) {
        return;
    }
    PLATFORM_ASSERT(parent != this && (parent == nullptr || !parent->IsChildOf(*this)),
                    "an object cannot be parented under itself");
    // A cycle would make the recursive pose reads endless, so the move is refused even where the
    // assertion doesn't stop the program.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        return;
    }
    // The world pose has to be read while the old parent is still in place.
    Vec3 worldPosition = GetPosition();
    Quat worldRotation = GetRotation();
    Vec3 worldScale = GetLossyScale();

    NoteTeleport();
    DetachFromParent();
    _parent = parent;
    InvalidateSubtree();
    if (parent) {
        parent->_children.push_back(this);
        // Only roots may persist, so gaining a parent drops the flag.
        _persistent = false;
    } else {
        _scene->AddRoot(*this);
    }

    // These setters convert through the new parent, so they must follow the relinking. Without
    // keepWorldPose the local values stay, and the object takes its place relative to the new
    // parent.
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vec3 parentScale = parent ? parent->GetLossyScale() : Vec3(1.0f);
        auto safeDivide = [](float a, float b) {
            return b != 0.0f ? a / b : a;
        };
        // World scale 2 under a parent scale of 4 becomes local 0.5. On an axis where the parent's
        // scale is zero, the world value is used as it is.
        _localScale = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
        Invalidate();
    }
    // Comes last, so components are notified with the new parent and pose in place.
    RefreshActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

Object* Object::GetChild(size_t index) const {
    PLATFORM_ASSERT(index < _children.size(), "child index out of range");
    return index < _children.size() ? _children[index] : nullptr;
}

Object* Object::FindChild(std::string_view childName) const {
    for (Object* child : _children) {
        if (child->name == childName) {
            return child;
        }
    }
    return nullptr;
}

// Each child's subtree is finished before the next child is looked at, so a deep match under the
// first child wins over a direct second child.
Object* Object::FindDescendant(std::string_view descendantName) const {
    for (Object* child : _children) {
        if (child->name == descendantName) {
            return child;
        }
        if (Object* found = child->FindDescendant(descendantName)) {
            return found;
        }
    }
    return nullptr;
}

size_t Object::GetSiblingIndex() const {
    const std::vector<Object*>& siblings = _parent ? _parent->_children : _scene->Roots();
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Object::SetSiblingIndex(size_t index) {
    std::vector<Object*>& siblings = _parent ? _parent->_children : _scene->_roots;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The limit is taken after the erase: among three siblings an index of 9 becomes 2, the last
    // place.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

// Counts ancestors at any depth but not the object itself, which is why SetParent tests for that
// separately.
bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* walk = _parent; walk; walk = walk->_parent) {
        if (walk == &ancestor) {
            return true;
        }
    }
    return false;
}

void Object::InvalidateSubtree() {
    _clean = 0;
    ListWatches();
    for (Object* child : _children) {
        child->Invalidate();
    }
}

void Object::ListAllWatches() {
    // The link is read after List returns, so List must leave the watch chained.
    for (ChangeWatch* watch = _watches; watch; watch = watch->_next) {
        watch->List();
    }
}

// Each cached value is computed by the same expression, in the same order, as an uncached read
// would be, so caching changes no result.
Mat4 Object::GetLocalToWorld() const {
    if (!(_clean & CleanMatrix)) {
        Mat4 local = ComposeTrs(_localPosition, _localRotation, _localScale);
        // The parent's matrix stands on the left, so a point passes through the local transform
        // first.
        _localToWorld = _parent ? _parent->GetLocalToWorld() * local : local;
        _clean |= CleanMatrix;
    }
    return _localToWorld;
}

Mat4 Object::GetWorldToLocal() const {
    if (!(_clean & CleanInverse)) {
        _worldToLocal = glm::inverse(GetLocalToWorld());
        _clean |= CleanInverse;
    }
    return _worldToLocal;
}

Vec3 Object::TransformPoint(Vec3 local) const {
    return Vec3(GetLocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
    return Vec3(GetWorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Object::GetPosition() const {
    if (!(_clean & CleanPosition)) {
        _worldPosition = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
        _clean |= CleanPosition;
    }
    return _worldPosition;
}

void Object::SetPosition(Vec3 position) {
    NoteMove();
    // With an unrotated, unscaled parent at x = 10, a world x of 12 is stored as 2.
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    Invalidate();
}

Quat Object::GetRotation() const {
    if (!(_clean & CleanRotation)) {
        _worldRotation = _parent ? _parent->GetRotation() * _localRotation : _localRotation;
        _clean |= CleanRotation;
    }
    return _worldRotation;
}

void Object::SetRotation(Quat rotation) {
    NoteMove();
    // Undoing the parent's rotation on the left makes GetRotation's product give back the
    // requested one. Normalizing keeps rounding errors from building up over repeated turns.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->GetRotation()) * rotation : rotation);
    Invalidate();
}

Vec3 Object::GetLossyScale() const {
    if (!(_clean & CleanScale)) {
        // Scales multiply axis by axis, with rotation ignored: 2 over 3 on x gives 6.
        _lossyScale = _parent ? _parent->GetLossyScale() * _localScale : _localScale;
        _clean |= CleanScale;
    }
    return _lossyScale;
}

void Object::RemoveComponent(Component& component) {
    PLATFORM_ASSERT(component._object == this, "removing a component from an object it is not on");
    if (component._object != this || component._removed) {
        return;
    }
    // Only a mark: the component stays in the list, and GetComponent still finds it, until the
    // scene sweeps.
    component._removed = true;
    _scene->_sweepNeeded = true;
}

void Object::Attach(std::unique_ptr<Component> component) {
    PLATFORM_ASSERT(!_destroyed, "adding a component to a destroyed object");
    component->_object = this;
    // The reference is taken before the move empties the pointer. Owner and list entry are set
    // before Register, so the scene receives a component already in place.
    Component& added = *component;
    _components.push_back(std::move(component));
    _scene->Register(added);
}

} // namespace Platform
