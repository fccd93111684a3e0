#pragma once
// An object's layer, 0..31 (ray-cast masks, which layers collide): reads as an int, and an
// assignment that changes it tells the object's watches.

namespace Platform {

class Object;

class ObjectLayer {
public:
    explicit ObjectLayer(Object& owner) : _owner(&owner) {}
    ObjectLayer(const ObjectLayer&) = delete;
    ObjectLayer& operator=(const ObjectLayer& other) { return *this = other._value; }
    ObjectLayer& operator=(int value);

    operator int() const { return _value; }

private:
    Object* _owner;
    int _value = 0;
};

} // namespace Platform
