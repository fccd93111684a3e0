/*
 * Keeps a list of named actions, each with a mask of controls and a call, and runs calls by name
 * or by control. Both ways of triggering end in the same check, made just before the call, that
 * its owner still exists. Binding and unbinding change entries in place or append, never erase, so
 * indices stay valid during a walk.
 */
#include "platform/services/InputActions.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace Platform {

static_assert(static_cast<uint32_t>(InputControl::Count) <= 32, "a bit per control");

void InputActions::Bind(std::string_view action, std::initializer_list<InputControl> controls,
                        Callback call) {
    // Space and Escape are bits 0 and 3, giving the mask 9. With no controls the mask is 0, and
    // only a trigger by name can run the action.
    uint32_t mask = 0;
    for (InputControl control : controls) {
        mask |= Bit(control);
    }
    for (Action& known : _actions) {
        if (known.name == action) {
            known.controls = mask;
            known.call = call;
            return;
        }
    }
    _actions.push_back({std::string(action), mask, call});
}

void InputActions::Unbind(std::string_view action) {
    for (Action& known : _actions) {
        if (known.name == action) {
            // The emptied entry keeps its place, and a later Bind under this name fills it again.
            known.controls = 0;
            known.call = {};
        }
    }
}

const InputActions::Action* InputActions::Find(std::string_view action) const {
    for (const Action& known : _actions) {
        if (known.name == action) {
            return &known;
        }
    }
    return nullptr;
}

bool InputActions::IsBound(std::string_view action) const {
    const Action* found = Find(action);
    return found != nullptr && Live(found->call);
}

bool InputActions::IsTriggeredBy(std::string_view action, InputControl control) const {
    const Action* found = Find(action);
    return found != nullptr && (found->controls & Bit(control)) != 0;
}

bool InputActions::Live(const Callback& call) const {
    if (!call) {
        return false;
    }
    // A call without an owner has nothing to outlive, so it counts as live.
    if (call.Owner().IsNone()) {
        return true;
    }
    const Object* owner = _engine->GetScene().Resolve(call.Owner());
    return owner != nullptr && !owner->IsDestroyed();
}

// Takes its own copy because the call may rebind or unbind its own action, overwriting the stored
// callback while it runs.
bool InputActions::Run(Callback call) const {
    if (!Live(call)) {
        return false;
    }
    call();
    return true;
}

bool InputActions::Trigger(std::string_view action) {
    const Action* found = Find(action);
    return found != nullptr && Run(found->call);
}

int InputActions::Trigger(InputControl control) {
    int ran = 0;
    // By index and by copy: a call may bind another action, which can move the list; the actions
    // bound during the walk wait for the next press.
    const size_t count = _actions.size();
    for (size_t i = 0; i < count; ++i) {
        if ((_actions[i].controls & Bit(control)) != 0 && Run(_actions[i].call)) {
            ++ran;
        }
    }
    return ran;
}

} // namespace Platform
