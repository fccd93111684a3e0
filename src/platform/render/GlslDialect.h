#pragma once
// The two GL flavours the renderer runs on. Its shaders are written once in the subset both
// share, and the version line (and the ES precision defaults) are put in front at start-up.

#include <cstdint>
#include <string_view>

namespace Platform {

enum class GlslDialect : uint8_t {
    Core330, // desktop OpenGL 3.3 core
    Es300,   // OpenGL ES 3.0, as phones have it
};

inline std::string_view GlslPrelude(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                         : "#version 330 core\n";
}

} // namespace Platform
