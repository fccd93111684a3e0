/*
 * Keeps named properties and actions and turns typed or text requests into calls on them. The
 * typed Add methods wrap their functions into one DebugValue form and register through
 * AddProperty, while Command reads text and ends in a getter, Set or Run. Names are unique across
 * both lists, so a name leads to one entry at most. Bad requests come back as a DebugCommandResult
 * with a message, and lookups are plain scans in registration order.
 */
#include "platform/services/DebugPanel.h"

#include "platform/core/Assert.h"
#include "platform/core/SafeText.h"

#include <algorithm>

namespace Platform {

namespace {

// T and type must describe the same type: Set compares a value only with type, and the setter's
// std::get then needs the value to hold exactly T.
template <class T>
DebugProperty MakeProperty(std::string name, std::string category, DebugValueType type,
                           std::function<T()> get, std::function<void(T)> set) {
    DebugProperty property;
    property.name = std::move(name);
    property.category = std::move(category);
    property.type = type;
    property.get = [get = std::move(get)]() {
        return DebugValue{get()};
    };
    property.set = [set = std::move(set)](const DebugValue& value) {
        set(std::get<T>(value));
    };
    return property;
}

std::string Quoted(std::string_view text) {
    return "\"" + SafeText::Of(text) + "\"";
}

} // namespace

void DebugPanel::AddInt(std::string name, std::string category, std::function<int32_t()> get,
                        std::function<void(int32_t)> set) {
    AddProperty(MakeProperty<int32_t>(std::move(name), std::move(category), DebugValueType::Int,
                                      std::move(get), std::move(set)));
}

void DebugPanel::AddFloat(std::string name, std::string category, std::function<float()> get,
                          std::function<void(float)> set) {
    AddProperty(MakeProperty<float>(std::move(name), std::move(category), DebugValueType::Float,
                                    std::move(get), std::move(set)));
}

void DebugPanel::AddBool(std::string name, std::string category, std::function<bool()> get,
                         std::function<void(bool)> set) {
    AddProperty(MakeProperty<bool>(std::move(name), std::move(category), DebugValueType::Bool, std::move(get),
                                   std::move(set)));
}

// Built by hand because this setter takes a const reference, so the string inside the DebugValue
// reaches it without a copy.
void DebugPanel::AddString(std::string name, std::string category, std::function<std::string()> get,
                           std::function<void(const std::string&)> set) {
    DebugProperty property;
    property.name = std::move(name);
    property.category = std::move(category);
    property.type = DebugValueType::String;
    property.get = [get = std::move(get)]() {
        return DebugValue{get()};
    };
    property.set = [set = std::move(set)](const DebugValue& value) {
        set(std::get<std::string>(value));
    };
    AddProperty(std::move(property));
}

void DebugPanel::AddProperty(DebugProperty property) {
    PLATFORM_ASSERT(property.get && property.set, "a debug property needs a getter and a setter");
    PLATFORM_ASSERT(FindAction(property.name) == nullptr, "a debug property may not share an action's name");
    // Tests the asserted conditions again, so a refused entry leaves the panel unchanged wherever
    // execution goes on past the assertions.
    if (!property.get || !property.set || FindAction(property.name) != nullptr) {
        return;
    }
    // Must come before the moves below, which take the category out of property.
    NoteCategory(property.category);
    // Assigning in place keeps the entry's position and address: with A, B, C registered, adding B
    // again gives A, new B, C, and a pointer to B now sees the new entry.
    if (DebugProperty* existing = FindMutableProperty(property.name)) {
        *existing = std::move(property);
        return;
    }
    // Appending to a deque leaves the existing entries where they are, which the pointers handed
    // out by FindProperty rely on; a vector could move them.
    _properties.push_back(std::move(property));
}

void DebugPanel::AddAction(std::string name, std::string category, std::function<void()> run) {
    PLATFORM_ASSERT(static_cast<bool>(run), "a debug action needs something to run");
    PLATFORM_ASSERT(FindProperty(name) == nullptr, "a debug action may not share a property's name");
    if (!run || FindProperty(name) != nullptr) {
        return;
    }
    NoteCategory(category);
    for (DebugAction& action : _actions) {
        if (action.name == name) {
            action = DebugAction{std::move(name), std::move(category), std::move(run)};
            // The arguments have been moved from by now, so the loop must not go on comparing
            // names.
            return;
        }
    }
    _actions.push_back(DebugAction{std::move(name), std::move(category), std::move(run)});
}

// Listeners, their ids and the shown flag survive, so a reload can register its options again
// without subscribing anew. Pointers and category views handed out earlier are no longer valid.
void DebugPanel::Clear() {
    _properties.clear();
    _actions.clear();
    _categories.clear();
}

void DebugPanel::NoteCategory(const std::string& category) {
    // A category keeps the place of its first registration until Clear, even if it stands empty
    // for a while and is used again.
    if (std::find(_categories.begin(), _categories.end(), category) == _categories.end()) {
        _categories.push_back(category);
    }
}

const DebugProperty* DebugPanel::FindProperty(std::string_view name) const {
    for (const DebugProperty& property : _properties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

DebugProperty* DebugPanel::FindMutableProperty(std::string_view name) {
    // The cast is allowed because this method is not const, so the entries it finds are not const
    // objects either.
    return const_cast<DebugProperty*>(FindProperty(name));
}

const DebugAction* DebugPanel::FindAction(std::string_view name) const {
    for (const DebugAction& action : _actions) {
        if (action.name == name) {
            return &action;
        }
    }
    return nullptr;
}

std::optional<DebugValue> DebugPanel::Get(std::string_view name) const {
    const DebugProperty* property = FindProperty(name);
    if (property == nullptr) {
        return std::nullopt;
    }
    // The getter runs on each call, so the result is the current value and not one stored at
    // registration.
    return property->get();
}

DebugCommandResult DebugPanel::Set(std::string_view name, DebugValue value) {
    DebugProperty* property = FindMutableProperty(name);
    if (property == nullptr) {
        return {false, UnknownName(name)};
    }
    // Nothing is converted: an Int value for a Float property is refused, before any listener
    // hears of it.
    if (TypeOf(value) != property->type) {
        return {false, std::string(name) + " takes " + std::string(DebugValueTypeName(property->type)) +
                           " values, not " + std::string(DebugValueTypeName(TypeOf(value)))};
    }
    // Copies: a listener may register or remove listeners, or replace this very property.
    const auto listeners = _listeners;
    // Walking the copy means that a listener added during this loop first hears of the next
    // change, while one removed during it may still be called for this one.
    for (const auto& [id, handler] : listeners) {
        handler(name, value);
    }
    // Read after the listeners have run, so if one of them replaced the property, its new setter
    // is the one called.
    const auto set = property->set;
    set(value);
    return {true, {}};
}

DebugCommandResult DebugPanel::Run(std::string_view actionName) {
    const DebugAction* action = FindAction(actionName);
    if (action == nullptr) {
        return {false, UnknownName(actionName)};
    }
    // A copy: the action may clear the panel (a reload that registers everything again).
    const auto run = action->run;
    run();
    return {true, {}};
}

DebugCommandResult DebugPanel::Command(std::string_view name, std::optional<std::string_view> value) {
    if (FindAction(name) != nullptr) {
        // An empty string still counts as a value; only nullopt means that none was given.
        if (value) {
            return {false, std::string(name) + " is an action and takes no value"};
        }
        return Run(name);
    }
    const DebugProperty* property = FindProperty(name);
    if (property == nullptr) {
        return {false, UnknownName(name)};
    }
    if (!value) {
        return {true, FormatDebugValue(property->get())};
    }
    std::optional<DebugValue> parsed = ParseDebugValue(property->type, *value);
    if (!parsed) {
        return {false, std::string(name) + " takes " + std::string(DebugValueTypeHint(property->type)) +
                           ", not " + Quoted(*value)};
    }
    // Goes through Set rather than calling the setter directly, so that listeners are told of
    // changes made by command too.
    return Set(name, std::move(*parsed));
}

int DebugPanel::AddPropertyChangedListener(PropertyChangedHandler handler) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a later
    // listener.
    const int id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(handler));
    return id;
}

void DebugPanel::RemovePropertyChangedListener(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

std::vector<std::string_view> DebugPanel::Categories() const {
    std::vector<std::string_view> categories;
    for (const std::string& category : _categories) {
        // A replaced entry may have left its old category empty.
        const bool used = std::any_of(_properties.begin(), _properties.end(),
                                      [&](const auto& p) { return p.category == category; }) ||
                          std::any_of(_actions.begin(), _actions.end(),
                                      [&](const auto& a) { return a.category == category; });
        if (used) {
            // The view points into _categories, so it holds only until Clear or until a new
            // category is added, which may move the strings.
            categories.push_back(category);
        }
    }
    return categories;
}

// An unknown category gives an empty list. The pointers refer to the stored entries, so they show
// later replacements, even one that moves the entry to another category.
std::vector<const DebugProperty*> DebugPanel::PropertiesIn(std::string_view category) const {
    std::vector<const DebugProperty*> found;
    for (const DebugProperty& property : _properties) {
        if (property.category == category) {
            found.push_back(&property);
        }
    }
    return found;
}

std::vector<const DebugAction*> DebugPanel::ActionsIn(std::string_view category) const {
    std::vector<const DebugAction*> found;
    for (const DebugAction& action : _actions) {
        if (action.category == category) {
            found.push_back(&action);
        }
    }
    return found;
}

// Lists the registered names so a mistyped one can be corrected from the message: with property
// speed and action reset it ends in (known: speed reset).
std::string DebugPanel::UnknownName(std::string_view name) const {
    std::string message = "no debug option or action named " + Quoted(name);
    if (_properties.empty() && _actions.empty()) {
        return message + " (none are registered)";
    }
    message += " (known:";
    for (const DebugProperty& property : _properties) {
        message += " " + property.name;
    }
    for (const DebugAction& action : _actions) {
        message += " " + action.name;
    }
    return message + ")";
}

} // namespace Platform
