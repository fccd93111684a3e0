#pragma once
// The base of every behaviour on an object. Override only the hooks you need; the Scene calls
// them in the frame order the Engine runs (see Engine.cpp).

#include "platform/core/Callback.h"
#include "platform/core/Contact.h"
#include "platform/core/ObjectRef.h"

#include <cstdint>

namespace Platform {

class Engine;
class Object;
struct Time;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Lower runs first, in creation and every phase; equal orders keep the order of adding.
    int executionOrder = 0;

    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    // The base versions mark themselves unneeded (overrides never call them).
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnFixedStep();
    virtual void OnContact(const Contact&) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnPause(bool) {}
    virtual void OnQuit() {}

    Object& GetObject() const { return *_object; }
    ObjectRef GetObjectRef() const;
    Engine& GetEngine() const;
    Time& GetTime() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return _created; }
    bool IsDestroyed() const;
    // OnFirstFrame once more, at the next first-frame phase, as for a new component: for a pooled
    // object that starts afresh each time it comes out. One still waiting for its first is left so.
    void RunFirstFrameAgain();

    // Deferred calls of this component's own operations, in scaled time: Invoke<&Ball::ResetPitch>(0.65f).
    template <auto Method>
    void Invoke(float delay) {
        ScheduleCall(Callback::Of<Method>(Self<Method>()), delay);
    }
    template <auto Method>
    void CancelInvoke() {
        CancelCall(Callback::Of<Method>(Self<Method>()));
    }
    template <auto Method>
    bool IsInvoking() const {
        return IsCalling(Callback::Of<Method>(const_cast<Component*>(this)->Self<Method>()));
    }
    void CancelAllInvokes();

private:
    friend class Object;
    friend class Scene;

    template <auto Method>
    typename MemberOf<decltype(Method)>::Class* Self() {
        return static_cast<typename MemberOf<decltype(Method)>::Class*>(this);
    }
    void ScheduleCall(Callback call, float delay);
    void CancelCall(Callback call);
    bool IsCalling(Callback call) const;

    Object* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledNotified = false; // OnEnable was the last of OnEnable/OnDisable delivered
    bool _removed = false;         // taken off its object; freed at the end of the frame
    // Per-frame hooks (fixed step, frame, late frame): whether this one is the base's empty one
    // (set when first reached; the scene then stops calling it) and whether it is in the scene's
    // list of that hook.
    bool _hookUnused[3] = {false, false, false};
    bool _inHookList[3] = {false, false, false};
    uint64_t _sequence = 0; // order of joining the scene's lists; 0 while not yet there
};

} // namespace Platform
