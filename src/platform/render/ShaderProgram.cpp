/*
 * Compiles a vertex and a fragment source behind a shared prelude and optional defines, then links
 * them into the one program this object owns. Build reports failure through `error` and takes the
 * new program over only once it has linked; Use and Uniform mean something only after that.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace Platform {

namespace {

// Returns 0 with the log in `error` on failure; otherwise the caller has to delete the shader.
GLuint Compile(GLenum stage, GlslDialect dialect, std::string_view defines, std::string_view source,
               std::string& error) {
    std::string_view prelude = GlslPrelude(dialect);
    // An empty view may point nowhere, and GL reads each part's pointer.
    const GLchar* parts[] = {prelude.data(), defines.empty() ? "" : defines.data(), source.data()};
    // Explicit lengths, because a string_view need not end in a null.
    const GLint lengths[] = {static_cast<GLint>(prelude.size()), static_cast<GLint>(defines.size()),
                             static_cast<GLint>(source.size())};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 3, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so an empty log still reads as an empty string.
    std::vector<GLchar> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

bool ShaderProgram::Build(GlslDialect dialect, std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, std::string& error, std::string_view defines) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, dialect, defines, vertexSource, error);
    // Skipped after a vertex failure, so its message is not overwritten.
    GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, dialect, defines, fragmentSource, error) : 0;
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) {
            glDeleteShader(vertex);
        }
        error = std::string(name) + " shader, " + error;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; GL frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<GLchar> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(name) + " shader, link: " + log.data();
        glDeleteProgram(program);
        return false;
    }
    // A failed rebuild never gets here, so the previous program stays usable. After a successful
    // one, uniform locations must be fetched again.
    if (_program != 0) {
        glDeleteProgram(_program);
    }
    _program = program;
    return true;
}

} // namespace Platform
