#pragma once
// The GL calls of one frame's draw passes. Either they go to GL as they are made (one thread
// does it all, as tests and tools drawing with their own context do), or they are written down
// with copies of the data they point at and replayed later by the render thread, which owns the
// context, while the game thread goes on with the next frame. Lists keep their storage, so a
// steady frame records without allocating.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/sdl/GlApi.h"

namespace backend {

class GlCommandList {
  public:
    // Records from now on (and drops what was recorded), instead of calling GL at once.
    void beginRecording();
    // Calls GL at once from now on (the default).
    void callDirectly();
    bool recording() const { return recording_; }
    // Replays the recorded calls in order; needs the context current on the calling thread.
    void execute() const;
    size_t commandCount() const { return commands_.size(); }

    // The viewport last set through this list while recording (zeros before the first), else
    // the context's own.
    void currentViewport(GLint out[4]) const;

    void viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void enable(GLenum cap);
    void disable(GLenum cap);
    void depthMask(GLboolean on);
    void colorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
    void depthFunc(GLenum func);
    void cullFace(GLenum face);
    void frontFace(GLenum dir);
    void blendFunc(GLenum src, GLenum dst);
    void blendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
    void polygonOffset(float factor, float units);
    void clearColor(float r, float g, float b, float a);
    void clear(GLbitfield mask);
    void useProgram(GLuint program);
    void uniform1i(GLint location, GLint v);
    void uniform1f(GLint location, float v);
    void uniform3f(GLint location, float x, float y, float z);
    // One column-major 4x4 matrix.
    void uniformMatrix4(GLint location, const float* m);
    void bindVertexArray(GLuint vao);
    void bindBuffer(GLenum target, GLuint buffer);
    // Storage of `bytes` with no data (a fresh store, so the driver may keep reading the old one).
    void bufferStorage(GLenum target, size_t bytes, GLenum usage);
    void bufferSubData(GLenum target, size_t offset, size_t bytes, const void* data);
    void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                             GLsizei stride, size_t offset);
    void activeTexture(GLenum unit);
    void bindTexture(GLenum target, GLuint texture);
    void drawArrays(GLenum mode, GLint first, GLsizei count);
    void drawElementsInstanced(GLenum mode, GLsizei count, GLenum type, size_t offset,
                               GLsizei instances);

  private:
    enum class Op : uint8_t {
        Viewport,
        Enable,
        Disable,
        DepthMask,
        ColorMask,
        DepthFunc,
        CullFace,
        FrontFace,
        BlendFunc,
        BlendFuncSeparate,
        PolygonOffset,
        ClearColor,
        Clear,
        UseProgram,
        Uniform1i,
        Uniform1f,
        Uniform3f,
        UniformMatrix4,
        BindVertexArray,
        BindBuffer,
        BufferStorage,
        BufferSubData,
        VertexAttribPointer,
        ActiveTexture,
        BindTexture,
        DrawArrays,
        DrawElementsInstanced,
    };
    struct Command {
        Op op;
        uint32_t u[5];
        float f[4];
        size_t at;  // a byte offset: into data_, into a buffer, or a size
    };
    Command& add(Op op);
    // Copies bytes into the list's data; returns where they start (kept 16-byte aligned).
    size_t keep(const void* bytes, size_t size);

    bool recording_ = false;
    std::vector<Command> commands_;
    std::vector<std::byte> data_;
    GLint viewport_[4] = {0, 0, 0, 0};
    bool viewportSet_ = false;
};

}  // namespace backend
