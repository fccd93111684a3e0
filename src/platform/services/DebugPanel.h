#pragma once
// The in-game debug panel, headless: the registry of an options object's properties and actions,
// listed by category in the order registered, with a shown/hidden flag. The Dear ImGui window draws
// from it and edits through Set and Run; scripts reach it through Command (`debug NAME [VALUE]`).
//
// Setting a property through the panel raises the property-changed notice first, with the name and
// the new value, and only then calls the property's setter: a listener still reads the old value.

#include "platform/core/EngineSystem.h"
#include "platform/services/DebugAction.h"
#include "platform/services/DebugCommandResult.h"
#include "platform/services/DebugProperty.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class Engine;

class DebugPanel final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Diagnostics;

    using PropertyChangedHandler = std::function<void(std::string_view name, const DebugValue& newValue)>;

    explicit DebugPanel(Engine&) {}

    // Registering a name again replaces the entry where it stands, so an options object made again
    // registers afresh. Property and action names share one space.
    void AddInt(std::string name, std::string category, std::function<int32_t()> get,
                std::function<void(int32_t)> set);
    void AddFloat(std::string name, std::string category, std::function<float()> get,
                  std::function<void(float)> set);
    void AddBool(std::string name, std::string category, std::function<bool()> get,
                 std::function<void(bool)> set);
    void AddString(std::string name, std::string category, std::function<std::string()> get,
                   std::function<void(const std::string&)> set);
    void AddProperty(DebugProperty property);
    void AddAction(std::string name, std::string category, std::function<void()> run);
    void Clear();

    // Pointers stay valid until Clear.
    const DebugProperty* FindProperty(std::string_view name) const;
    const DebugAction* FindAction(std::string_view name) const;

    std::optional<DebugValue> Get(std::string_view name) const;
    // Fails on an unknown name or a value of another type.
    DebugCommandResult Set(std::string_view name, DebugValue value);
    DebugCommandResult Run(std::string_view actionName);
    // A property with a value: parse it by the property's type and set it. A property without one:
    // read it (text holds the value). An action: run it; it takes no value.
    DebugCommandResult Command(std::string_view name, std::optional<std::string_view> value);

    int AddPropertyChangedListener(PropertyChangedHandler handler);
    void RemovePropertyChangedListener(int id);

    // Categories in the order first registered, then what each holds in registration order.
    std::vector<std::string_view> Categories() const;
    std::vector<const DebugProperty*> PropertiesIn(std::string_view category) const;
    std::vector<const DebugAction*> ActionsIn(std::string_view category) const;
    const std::deque<DebugProperty>& Properties() const { return _properties; }
    const std::deque<DebugAction>& Actions() const { return _actions; }

    bool IsShown() const { return _shown; }
    void Show() { _shown = true; }
    void Hide() { _shown = false; }
    void Toggle() { _shown = !_shown; }

private:
    DebugProperty* FindMutableProperty(std::string_view name);
    void NoteCategory(const std::string& category);
    std::string UnknownName(std::string_view name) const;

    std::deque<DebugProperty> _properties;
    std::deque<DebugAction> _actions;
    std::vector<std::string> _categories; // in the order first registered
    std::vector<std::pair<int, PropertyChangedHandler>> _listeners;
    int _nextListenerId = 1;
    bool _shown = false;
};

} // namespace Platform
