/*
 * Compiles a vertex and a fragment stage from source text, links them and keeps the program's id.
 * Build puts the version line and the caller's defines in front of both stages, and swaps the new
 * program in once it has linked, so a failed Build throws and leaves the earlier program usable.
 */
#include "engine/render/gl/gl_program.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// GLSL wants the version line before the defines and the source, so Build puts this first.
std::string Header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
}

GLuint Compile(GLenum stage, const std::string& source, const char* label) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte, so an absent log still reads as an empty string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + label +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log.data());
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void GlProgram::Build(const char* label, const char* vertexSource, const char* fragmentSource,
                      const std::string& defines) {
    const std::string head = Header() + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertexSource, label);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, head + fragmentSource, label);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are just marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader ") + label + " does not link: " + log.data());
    }
    // Uniform locations read from the old program do not carry over.
    if (id_) glDeleteProgram(id_);
    id_ = p;
}

}  // namespace engine
