#pragma once
// A linked GLSL program. Sources are written without a #version line: the right one for the
// context (GLSL ES 3.00, or 3.30 core on desktop GL) is put in front.
#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Throws std::runtime_error with the compiler's log when a stage fails. `defines` (lines of
    // "#define ...") go in front of both stages.
    void Build(const char* label, const char* vertexSource, const char* fragmentSource,
               const std::string& defines = {});
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

  private:
    GLuint id_ = 0;
};

}  // namespace engine
