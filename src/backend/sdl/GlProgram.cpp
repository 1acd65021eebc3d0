/*
 * Compiles two shader bodies, links them into one program and hands out uniform locations. build()
 * runs compile() for each stage, links, and stores the handle in program_ only on success, so
 * program_ is 0 after a failed build. GL is called directly throughout, so a current context is
 * needed, also when a built program is destroyed.
 */
#include "backend/sdl/GlProgram.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace backend {
namespace {

// Returns 0 on failure with the shader already deleted, so the caller only cleans up handles that
// are non-zero.
GLuint compile(const char* name, GLenum type, const char* body) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {glslPrelude(currentGlProfile()), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // A reported length of 0 still gives one zeroed char, so log.data() prints as an empty
        // string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        engine::Log::error("Shader '{}' ({}) does not compile: {}", name,
                           type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    destroy();
}

bool GlProgram::build(const char* name, const char* vertexBody, const char* fragmentBody) {
    destroy();
    name_ = name;
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Both stages are compiled before this check, so one build logs the errors of both.
    if (!vs || !fs) {
        if (vs) {
            glDeleteShader(vs);
        }
        if (fs) {
            glDeleteShader(fs);
        }
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Attached shaders are only flagged here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(prog, len, nullptr, log.data());
        engine::Log::error("Shader program '{}' does not link: {}", name, log.data());
        glDeleteProgram(prog);
        return false;
    }
    program_ = prog;
    return true;
}

void GlProgram::destroy() {
    if (program_) {
        glDeleteProgram(program_);
        program_ = 0;
    }
}

GLint GlProgram::uniform(const char* name) const {
    GLint loc = glGetUniformLocation(program_, name);
    if (loc < 0) {
        engine::Log::warn("Shader program '{}' has no uniform '{}'", name_, name);
    }
    return loc;
}

}  // namespace backend
