#pragma once
// Internal to the renderer: one GL object name, owned. Deleted when its owner goes, which is while
// the renderer's context is still current; a name never made is never deleted, so an owner that
// never reached Create tears down without touching GL. The header stays free of GL so that the
// renderer's public headers can hold one.

#include <cstdint>

namespace Platform {

enum class GlKind : uint8_t { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };

template <GlKind Kind>
class GlObject {
public:
    GlObject() = default;
    ~GlObject() { Reset(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : _name(other._name) { other._name = 0; }
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            _name = other._name;
            other._name = 0;
        }
        return *this;
    }

    // A fresh name; the one held before, if any, is deleted first.
    void Create();
    void Reset();

    // Reads as the raw name at every GL call that takes one.
    operator unsigned() const { return _name; }

private:
    unsigned _name = 0;
};

extern template class GlObject<GlKind::Buffer>;
extern template class GlObject<GlKind::VertexArray>;
extern template class GlObject<GlKind::Texture>;
extern template class GlObject<GlKind::Framebuffer>;
extern template class GlObject<GlKind::Renderbuffer>;

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;

} // namespace Platform
