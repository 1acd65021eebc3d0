#pragma once
// A linked GLSL program built from vertex and fragment bodies; the version and precision lines of
// the current context's profile are prepended here (see GlApi.h), so one shader source serves
// desktop GL and GL ES.

#include <string>

#include "backend/sdl/GlApi.h"

namespace backend {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message and returns false.
    bool build(const char* name, const char* vertexBody, const char* fragmentBody);
    void destroy();

    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }
    void use() const { glUseProgram(program_); }
    // -1 (and a warning once) for a uniform the linker dropped or that does not exist.
    GLint uniform(const char* name) const;

  private:
    GLuint program_ = 0;
    std::string name_;
};

}  // namespace backend
