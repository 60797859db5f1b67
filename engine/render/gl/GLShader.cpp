/*
 * Compiles a vertex and a fragment body into one linked program and logs the driver's message when
 * a stage or the link fails. Compile puts the platform's version line before each body, so bodies
 * must not carry their own. A GL context must be current, and the program is ready to use once
 * Build returns true.
 */
#include "engine/render/gl/GLShader.h"

#include <vector>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"

namespace engine::gl {
namespace {
#ifdef __EMSCRIPTEN__
const char* kPrefix = "#version 300 es\nprecision highp float;\n";
#else
const char* kPrefix = "#version 330 core\n";
#endif

GLuint Compile(const char* name, GLenum kind, const std::string& body) {
    GLuint s = glCreateShader(kind);
    std::string src = std::string(kPrefix) + body;
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // Keeps at least one zero byte, so an absent log still reads as an empty string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error(std::string("shader ") + name + ": " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GLShader::~GLShader() {
    if (program_) glDeleteProgram(program_);
}

bool GLShader::Build(const char* name, const std::string& vertexBody, const std::string& fragmentBody) {
    if (FrameStats::enabled()) FrameStats::Note(std::string("shader ") + name);
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Bindings take effect at link time, so they come before glLinkProgram. Names the shader lacks
    // are ignored.
    glBindAttribLocation(program_, 0, "aPosition");
    glBindAttribLocation(program_, 1, "aNormal");
    glBindAttribLocation(program_, 2, "aUV");
    glLinkProgram(program_);
    // While attached, the shaders are only marked for deletion; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + name + " link: " + log);
        return false;
    }
    return true;
}

} // namespace engine::gl
