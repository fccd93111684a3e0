#pragma once
// A bound call of one member function with no arguments: an object pointer and a thunk, no heap.
// The thunk is unique per member function, so two callbacks of the same operation on the same
// object compare equal, which is how deferred calls are cancelled "by name".

#include "platform/core/ObjectRef.h"

#include <type_traits>

namespace Platform {

template <class T>
struct MemberOf;
template <class C, class R>
struct MemberOf<R (C::*)()> {
    using Class = C;
};
template <class C, class R>
struct MemberOf<R (C::*)() noexcept> {
    using Class = C;
};

class Callback {
public:
    using Thunk = void (*)(void*);

    Callback() = default;
    Callback(void* self, Thunk thunk, ObjectRef owner) : _self(self), _thunk(thunk), _owner(owner) {}

    // Callback::Of<&Ball::Explode>(this). When the class is a component, the callback remembers
    // its object so that a call on a destroyed or pooled object is skipped.
    template <auto Method>
    static Callback Of(typename MemberOf<decltype(Method)>::Class* self) {
        using C = typename MemberOf<decltype(Method)>::Class;
        return Callback(self, &Invoke<C, Method>, OwnerOf(self));
    }

    // A plain function with a context pointer and no owner; always considered alive.
    static Callback Function(void* context, Thunk thunk) { return Callback(context, thunk, ObjectRef{}); }

    void operator()() const {
        if (_thunk) {
            _thunk(_self);
        }
    }
    explicit operator bool() const { return _thunk != nullptr; }
    ObjectRef Owner() const { return _owner; }
    const void* Self() const { return _self; }
    bool SameOperation(const Callback& other) const { return _self == other._self && _thunk == other._thunk; }

private:
    template <class C, auto Method>
    static void Invoke(void* self) {
        (static_cast<C*>(self)->*Method)();
    }

    template <class C>
    static ObjectRef OwnerOf(C* self) {
        if constexpr (requires { self->GetObjectRef(); }) {
            return self->GetObjectRef();
        } else {
            return ObjectRef{};
        }
    }

    void* _self = nullptr;
    Thunk _thunk = nullptr;
    ObjectRef _owner;
};

} // namespace Platform
