#pragma once
// The engine's slots for the objects a game reaches by a static name (see EngineInstance): one
// pointer per type, keyed by a small number each type draws the first time it asks, so a look-up is
// an index and the registry knows no game type. Each engine holds its own.

#include <cstddef>
#include <vector>

namespace Platform {

class InstanceRegistry {
public:
    template <class T>
    T* Find() const {
        const size_t key = KeyOf<T>();
        return key < _slots.size() ? static_cast<T*>(_slots[key]) : nullptr;
    }
    template <class T>
    void Set(T* value) {
        const size_t key = KeyOf<T>();
        if (key >= _slots.size()) {
            _slots.resize(key + 1, nullptr);
        }
        _slots[key] = value;
    }

private:
    template <class T>
    static size_t KeyOf() {
        static const size_t key = NextKey();
        return key;
    }
    static size_t NextKey();

    std::vector<void*> _slots;
};

} // namespace Platform
