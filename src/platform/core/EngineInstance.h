#pragma once
// A static name for the one object of type T that an engine holds: `static EngineInstance<T>
// Instance;` on T makes `T::Instance->Operation()` reach the T of the engine running the code
// (Engine::Current), so two engines in one process never see each other's. It reads as the pointer
// it stands for: compared with null, converted to T*, dereferenced. A caller holding several
// engines names one with In(engine).

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"

namespace Platform {

template <class T>
class EngineInstance {
public:
    EngineInstance() = default;
    EngineInstance(const EngineInstance&) = delete;
    EngineInstance& operator=(const EngineInstance&) = delete;

    // Null when no engine is current or the current one holds none.
    T* Get() const {
        const Engine* engine = Engine::Current();
        return engine != nullptr ? engine->Instances().Find<T>() : nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const {
        T* value = Get();
        PLATFORM_ASSERT(value != nullptr, "no instance in the current engine");
        return value;
    }
    T& operator*() const { return *operator->(); }

    T* In(const Engine& engine) const { return engine.Instances().Find<T>(); }
    void Set(Engine& engine, T* value) const { engine.Instances().Set<T>(value); }
};

} // namespace Platform
