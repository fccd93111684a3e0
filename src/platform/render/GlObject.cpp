/*
 * Makes and deletes GL names, picking the GL call for each kind at compile time. A name of zero
 * means nothing is held, and both methods depend on that.
 */
#include "platform/render/GlObject.h"

#include "platform/render/GlApi.h"

#include <type_traits>

namespace Platform {

// The header spells the name as plain unsigned; GL takes a pointer to GLuint here, so the two must
// be one type.
static_assert(std::is_same_v<GLuint, unsigned>);

template <GlKind Kind>
void GlObject<Kind>::Create() {
    Reset();
    if constexpr (Kind == GlKind::Buffer) {
        glGenBuffers(1, &_name);
    } else if constexpr (Kind == GlKind::VertexArray) {
        glGenVertexArrays(1, &_name);
    } else if constexpr (Kind == GlKind::Texture) {
        glGenTextures(1, &_name);
    } else if constexpr (Kind == GlKind::Framebuffer) {
        glGenFramebuffers(1, &_name);
    } else {
        // A kind added without its own branch fails to compile here.
        static_assert(Kind == GlKind::Renderbuffer);
        glGenRenderbuffers(1, &_name);
    }
}

template <GlKind Kind>
void GlObject<Kind>::Reset() {
    if (_name == 0) {
        return;
    }
    if constexpr (Kind == GlKind::Buffer) {
        glDeleteBuffers(1, &_name);
    } else if constexpr (Kind == GlKind::VertexArray) {
        glDeleteVertexArrays(1, &_name);
    } else if constexpr (Kind == GlKind::Texture) {
        glDeleteTextures(1, &_name);
    } else if constexpr (Kind == GlKind::Framebuffer) {
        glDeleteFramebuffers(1, &_name);
    } else {
        static_assert(Kind == GlKind::Renderbuffer);
        glDeleteRenderbuffers(1, &_name);
    }
    // Makes a repeated Reset, or the destructor after one, do nothing.
    _name = 0;
}

// Matches the header's extern declarations: a new kind needs a line in both.
template class GlObject<GlKind::Buffer>;
template class GlObject<GlKind::VertexArray>;
template class GlObject<GlKind::Texture>;
template class GlObject<GlKind::Framebuffer>;
template class GlObject<GlKind::Renderbuffer>;

} // namespace Platform
