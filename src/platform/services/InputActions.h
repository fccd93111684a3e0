#pragma once
// Named input actions ("Serve", "Settings"): what the keys and pad buttons that have no place on the
// canvas do. The game binds each action, when its scene is wired, to one of its operations and to the
// controls that trigger it; the window's input triggers every action bound to a control it sees
// pressed, and tests and tools may trigger an action by name. Like deferred calls and buttons, a
// binding whose owner has been destroyed or gone back to its pool does nothing. Binding again
// replaces; nothing is removed while the list is walked.

#include "platform/core/Callback.h"
#include "platform/core/EngineSystem.h"
#include "platform/services/InputControl.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;

class InputActions final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Input;

    explicit InputActions(Engine& engine) : _engine(&engine) {}

    // The action now runs `call` and is triggered by `controls`, in place of what it had.
    void Bind(std::string_view action, std::initializer_list<InputControl> controls, Callback call);
    // The action does nothing, whatever triggers it.
    void Unbind(std::string_view action);
    // Bound to a call whose owner is still there.
    bool IsBound(std::string_view action) const;
    bool IsTriggeredBy(std::string_view action, InputControl control) const;

    // Runs the action's call; false when it has none or its owner is gone.
    bool Trigger(std::string_view action);
    // Runs every action the control triggers (those bound before it began); answers how many ran.
    int Trigger(InputControl control);

private:
    struct Action {
        std::string name;
        uint32_t controls = 0; // a bit per InputControl
        Callback call;
    };
    static uint32_t Bit(InputControl control) { return 1u << static_cast<uint32_t>(control); }
    const Action* Find(std::string_view action) const;
    bool Live(const Callback& call) const;
    bool Run(Callback call) const;

    Engine* _engine;
    std::vector<Action> _actions;
};

} // namespace Platform
