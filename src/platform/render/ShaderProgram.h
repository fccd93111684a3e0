#pragma once
// Internal to the renderer: one linked GL program made from sources without a version line.

#include "platform/render/GlApi.h"
#include "platform/render/GlslDialect.h"

#include <string>
#include <string_view>

namespace Platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's or linker's words in `error`. `defines` ("#define GLOSSY\n") go
    // right after the version line, for variants of one source.
    bool Build(GlslDialect dialect, std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, std::string& error, std::string_view defines = {});
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(_program, uniformName); }
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
};

} // namespace Platform
