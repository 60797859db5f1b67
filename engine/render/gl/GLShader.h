#pragma once
#include <epoxy/gl.h>
#include <string>

namespace engine::gl {

// One linked program. Bodies are written once for desktop GL 3.3 core and WebGL2 (GLSL ES 3.00):
// the version line and precision are prepended here.
class GLShader {
public:
    GLShader() = default;
    ~GLShader();
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    bool Build(const char* name, const std::string& vertexBody, const std::string& fragmentBody);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

} // namespace engine::gl
