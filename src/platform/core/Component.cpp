/*
 * Forwards a component's requests to its object, scene and engine, so they need the object pointer
 * to be set first. Changes of state are written to the flags before the scene is told, and
 * deferred calls go to the engine's shared queue.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace Platform {

ObjectRef Component::GetObjectRef() const {
    return _object->GetRef();
}

Engine& Component::GetEngine() const {
    return _object->GetEngine();
}

Time& Component::GetTime() const {
    return GetEngine().time;
}

void Component::OnFrame() {
    // Slots run fixed step, frame, late frame. An override that called this base version would
    // mark its own hook as unused.
    _hookUnused[1] = true;
    _object->GetScene().NotifyHookUnused();
}

void Component::OnLateFrame() {
    _hookUnused[2] = true;
    _object->GetScene().NotifyHookUnused();
}

void Component::OnFixedStep() {
    _hookUnused[0] = true;
    _object->GetScene().NotifyHookUnused();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    _object->GetScene().NotifyActivity(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_removed && _object->IsActiveInHierarchy() && !_object->IsDestroyed();
}

bool Component::IsDestroyed() const {
    return _removed || _object->IsDestroyed();
}

void Component::RunFirstFrameAgain() {
    // A component still waiting has this flag false, so repeated calls cannot queue it twice.
    if (!_started) {
        return;
    }
    _started = false;
    _object->GetScene().AwaitFirstFrame(*this);
}

void Component::ScheduleCall(Callback call, float delay) {
    GetEngine().Calls().Schedule(call, delay);
}

void Component::CancelCall(Callback call) {
    GetEngine().Calls().Cancel(call);
}

bool Component::IsCalling(Callback call) const {
    return GetEngine().Calls().IsScheduled(call);
}

void Component::CancelAllInvokes() {
    GetEngine().Calls().CancelAllOf(this);
}

} // namespace Platform
