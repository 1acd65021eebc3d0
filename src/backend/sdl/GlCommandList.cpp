/*
 * The GL wrappers here take one of two routes, chosen by recording_: they call GL straight away,
 * or append a Command to commands_ and return. Arguments are packed into the command's integer and
 * float slots, and memory a caller points at is copied into data_, so a recording does not refer
 * back to the caller. execute() walks commands_ in order and unpacks each into the matching GL
 * call, so packing and unpacking must agree slot by slot. A recording stays in place until
 * beginRecording() or callDirectly() empties it.
 */
#include "backend/sdl/GlCommandList.h"

#include <cstring>

namespace backend {
namespace {

// Keeps the bit pattern of a signed argument in an unsigned slot; signedOf() undoes it in
// execute(). A uniform location of -1 is stored as 0xFFFFFFFF and comes back as -1, which
// glUniform calls ignore.
uint32_t bits(GLint v) {
    return static_cast<uint32_t>(v);
}
GLint signedOf(uint32_t v) {
    return static_cast<GLint>(v);
}

}  // namespace

// The last recording is dropped here, so it must have been replayed, and no execute() may still be
// reading it, before this is called.
void GlCommandList::beginRecording() {
    recording_ = true;
    commands_.clear();
    data_.clear();
    // The viewport is kept: frames replay in order on one context, so the last one recorded is
    // the one the context has when the next frame's calls start.
}

// Commands not yet replayed are thrown away. viewportSet_ is reset because direct calls change the
// context's viewport without touching viewport_, so a later recording must not report the old
// copy.
void GlCommandList::callDirectly() {
    recording_ = false;
    commands_.clear();
    data_.clear();
    viewportSet_ = false;
}

// The reference points into commands_ and holds only until the next add(), which may move the
// vector's storage. emplace_back() value-initialises the command, so slots a wrapper leaves unset
// are zero.
GlCommandList::Command& GlCommandList::add(Op op) {
    Command& c = commands_.emplace_back();
    c.op = op;
    return c;
}

// Rounds the end of data_ up to the next multiple of 16 and appends there: with 20 bytes held, (20
// + 15) / 16 * 16 gives 32, and a 64-byte matrix then makes the size 96. An offset is returned,
// not a pointer, because a later keep() may move the storage.
size_t GlCommandList::keep(const void* bytes, size_t size) {
    constexpr size_t kAlign = 16;
    const size_t at = (data_.size() + kAlign - 1) / kAlign * kAlign;
    data_.resize(at + size);
    // An empty copy may come with a null pointer, which memcpy does not allow even for zero bytes;
    // the aligned offset is still returned.
    if (size > 0) {
        std::memcpy(data_.data() + at, bytes, size);
    }
    return at;
}

// Answers from the copy made by viewport() while recording, and asks GL only in direct mode, where
// the calling thread needs the context.
void GlCommandList::currentViewport(GLint out[4]) const {
    if (recording_ && viewportSet_) {
        std::memcpy(out, viewport_, sizeof(viewport_));
    } else if (!recording_) {
        glGetIntegerv(GL_VIEWPORT, out);
    } else {
        // No viewport recorded yet, and the context belongs to the render thread: asking GL
        // from here would read another thread's (or no) context.
        std::memset(out, 0, 4 * sizeof(GLint));
    }
}

void GlCommandList::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!recording_) {
        glViewport(x, y, width, height);
        return;
    }
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    viewportSet_ = true;
    Command& c = add(Op::Viewport);
    c.u[0] = bits(x);
    c.u[1] = bits(y);
    c.u[2] = bits(width);
    c.u[3] = bits(height);
}

void GlCommandList::enable(GLenum cap) {
    if (!recording_) {
        glEnable(cap);
        return;
    }
    add(Op::Enable).u[0] = cap;
}

void GlCommandList::disable(GLenum cap) {
    if (!recording_) {
        glDisable(cap);
        return;
    }
    add(Op::Disable).u[0] = cap;
}

void GlCommandList::depthMask(GLboolean on) {
    if (!recording_) {
        glDepthMask(on);
        return;
    }
    add(Op::DepthMask).u[0] = on;
}

void GlCommandList::colorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    if (!recording_) {
        glColorMask(r, g, b, a);
        return;
    }
    Command& c = add(Op::ColorMask);
    c.u[0] = r;
    c.u[1] = g;
    c.u[2] = b;
    c.u[3] = a;
}

void GlCommandList::depthFunc(GLenum func) {
    if (!recording_) {
        glDepthFunc(func);
        return;
    }
    add(Op::DepthFunc).u[0] = func;
}

void GlCommandList::cullFace(GLenum face) {
    if (!recording_) {
        glCullFace(face);
        return;
    }
    add(Op::CullFace).u[0] = face;
}

void GlCommandList::frontFace(GLenum dir) {
    if (!recording_) {
        glFrontFace(dir);
        return;
    }
    add(Op::FrontFace).u[0] = dir;
}

void GlCommandList::blendFunc(GLenum src, GLenum dst) {
    if (!recording_) {
        glBlendFunc(src, dst);
        return;
    }
    Command& c = add(Op::BlendFunc);
    c.u[0] = src;
    c.u[1] = dst;
}

void GlCommandList::blendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha,
                                      GLenum dstAlpha) {
    if (!recording_) {
        glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
        return;
    }
    Command& c = add(Op::BlendFuncSeparate);
    c.u[0] = srcRgb;
    c.u[1] = dstRgb;
    c.u[2] = srcAlpha;
    c.u[3] = dstAlpha;
}

void GlCommandList::polygonOffset(float factor, float units) {
    if (!recording_) {
        glPolygonOffset(factor, units);
        return;
    }
    Command& c = add(Op::PolygonOffset);
    c.f[0] = factor;
    c.f[1] = units;
}

void GlCommandList::clearColor(float r, float g, float b, float a) {
    if (!recording_) {
        glClearColor(r, g, b, a);
        return;
    }
    Command& c = add(Op::ClearColor);
    c.f[0] = r;
    c.f[1] = g;
    c.f[2] = b;
    c.f[3] = a;
}

void GlCommandList::clear(GLbitfield mask) {
    if (!recording_) {
        glClear(mask);
        return;
    }
    add(Op::Clear).u[0] = mask;
}

void GlCommandList::useProgram(GLuint program) {
    if (!recording_) {
        glUseProgram(program);
        return;
    }
    add(Op::UseProgram).u[0] = program;
}

void GlCommandList::uniform1i(GLint location, GLint v) {
    if (!recording_) {
        glUniform1i(location, v);
        return;
    }
    Command& c = add(Op::Uniform1i);
    c.u[0] = bits(location);
    c.u[1] = bits(v);
}

void GlCommandList::uniform1f(GLint location, float v) {
    if (!recording_) {
        glUniform1f(location, v);
        return;
    }
    Command& c = add(Op::Uniform1f);
    // The location and the value both sit at index 0, but of different arrays: u for the location,
    // f for the value.
    c.u[0] = bits(location);
    c.f[0] = v;
}

void GlCommandList::uniform3f(GLint location, float x, float y, float z) {
    if (!recording_) {
        glUniform3f(location, x, y, z);
        return;
    }
    Command& c = add(Op::Uniform3f);
    c.u[0] = bits(location);
    c.f[0] = x;
    c.f[1] = y;
    c.f[2] = z;
}

void GlCommandList::uniformMatrix4(GLint location, const float* m) {
    if (!recording_) {
        glUniformMatrix4fv(location, 1, GL_FALSE, m);
        return;
    }
    // The 64 bytes are copied now, since the caller's matrix may be gone by the time execute()
    // runs; GlRenderer::drawCamera() passes a local one.
    const size_t at = keep(m, 16 * sizeof(float));
    Command& c = add(Op::UniformMatrix4);
    c.u[0] = bits(location);
    c.at = at;
}

void GlCommandList::bindVertexArray(GLuint vao) {
    if (!recording_) {
        glBindVertexArray(vao);
        return;
    }
    add(Op::BindVertexArray).u[0] = vao;
}

void GlCommandList::bindBuffer(GLenum target, GLuint buffer) {
    if (!recording_) {
        glBindBuffer(target, buffer);
        return;
    }
    Command& c = add(Op::BindBuffer);
    c.u[0] = target;
    c.u[1] = buffer;
}

void GlCommandList::bufferStorage(GLenum target, size_t bytes, GLenum usage) {
    if (!recording_) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
        return;
    }
    Command& c = add(Op::BufferStorage);
    c.u[0] = target;
    c.u[1] = usage;
    // For this op, at carries the size of the store, not a place in data_, so it keeps the full
    // width of size_t.
    c.at = bytes;
}

void GlCommandList::bufferSubData(GLenum target, size_t offset, size_t bytes, const void* data) {
    if (!recording_) {
        glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                        data);
        return;
    }
    // The copy lets the caller reuse its memory at once. GlRenderer::drawCamera() depends on this:
    // it refills the same instances_ vector for each camera, and without the copy the replayed
    // uploads would read whatever it held last.
    const size_t at = keep(data, bytes);
    Command& c = add(Op::BufferSubData);
    c.u[0] = target;
    // Offsets and sizes of the buffers drawn here stay far below 4 GB.
    c.u[1] = static_cast<uint32_t>(offset);
    c.u[2] = static_cast<uint32_t>(bytes);
    c.at = at;
}

void GlCommandList::vertexAttribPointer(GLuint index, GLint size, GLenum type,
                                        GLboolean normalized, GLsizei stride, size_t offset) {
    if (!recording_) {
        glVertexAttribPointer(index, size, type, normalized, stride, glBufferOffset(offset));
        return;
    }
    // The one op that fills all five integer slots; the offset into the bound array buffer goes in
    // at. A further integer argument would need a larger Command.
    Command& c = add(Op::VertexAttribPointer);
    c.u[0] = index;
    c.u[1] = bits(size);
    c.u[2] = type;
    c.u[3] = normalized;
    c.u[4] = bits(stride);
    c.at = offset;
}

void GlCommandList::activeTexture(GLenum unit) {
    if (!recording_) {
        glActiveTexture(unit);
        return;
    }
    add(Op::ActiveTexture).u[0] = unit;
}

void GlCommandList::bindTexture(GLenum target, GLuint texture) {
    if (!recording_) {
        glBindTexture(target, texture);
        return;
    }
    Command& c = add(Op::BindTexture);
    c.u[0] = target;
    c.u[1] = texture;
}

void GlCommandList::drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!recording_) {
        glDrawArrays(mode, first, count);
        return;
    }
    Command& c = add(Op::DrawArrays);
    c.u[0] = mode;
    c.u[1] = bits(first);
    c.u[2] = bits(count);
}

void GlCommandList::drawElementsInstanced(GLenum mode, GLsizei count, GLenum type, size_t offset,
                                          GLsizei instances) {
    if (!recording_) {
        glDrawElementsInstanced(mode, count, type, glBufferOffset(offset), instances);
        return;
    }
    Command& c = add(Op::DrawElementsInstanced);
    c.u[0] = mode;
    c.u[1] = bits(count);
    c.u[2] = type;
    c.u[3] = bits(instances);
    // A byte offset into the element buffer of the bound vertex array, turned into GL's pointer
    // argument by glBufferOffset() at replay.
    c.at = offset;
}

// Replays without changing the list, so a second call issues the same calls again. Commands do not
// store what they act on: a uniform or draw uses whatever program, buffers and vertex array
// earlier commands, or earlier context state, left bound, which is why the order must be kept.
void GlCommandList::execute() const {
    // Taken once for the whole loop, so nothing may be recorded into this list while it replays:
    // keep() could move the bytes.
    const std::byte* data = data_.data();
    for (const Command& c : commands_) {
        const uint32_t* u = c.u;
        switch (c.op) {
            case Op::Viewport:
                glViewport(signedOf(u[0]), signedOf(u[1]), signedOf(u[2]), signedOf(u[3]));
                break;
            case Op::Enable:
                glEnable(u[0]);
                break;
            case Op::Disable:
                glDisable(u[0]);
                break;
            case Op::DepthMask:
                glDepthMask(static_cast<GLboolean>(u[0]));
                break;
            case Op::ColorMask:
                glColorMask(static_cast<GLboolean>(u[0]), static_cast<GLboolean>(u[1]),
                            static_cast<GLboolean>(u[2]), static_cast<GLboolean>(u[3]));
                break;
            case Op::DepthFunc:
                glDepthFunc(u[0]);
                break;
            case Op::CullFace:
                glCullFace(u[0]);
                break;
            case Op::FrontFace:
                glFrontFace(u[0]);
                break;
            case Op::BlendFunc:
                glBlendFunc(u[0], u[1]);
                break;
            case Op::BlendFuncSeparate:
                glBlendFuncSeparate(u[0], u[1], u[2], u[3]);
                break;
            case Op::PolygonOffset:
                glPolygonOffset(c.f[0], c.f[1]);
                break;
            case Op::ClearColor:
                glClearColor(c.f[0], c.f[1], c.f[2], c.f[3]);
                break;
            case Op::Clear:
                glClear(u[0]);
                break;
            case Op::UseProgram:
                glUseProgram(u[0]);
                break;
            case Op::Uniform1i:
                glUniform1i(signedOf(u[0]), signedOf(u[1]));
                break;
            case Op::Uniform1f:
                glUniform1f(signedOf(u[0]), c.f[0]);
                break;
            case Op::Uniform3f:
                glUniform3f(signedOf(u[0]), c.f[0], c.f[1], c.f[2]);
                break;
            case Op::UniformMatrix4:
                glUniformMatrix4fv(signedOf(u[0]), 1, GL_FALSE,
                                   reinterpret_cast<const float*>(data + c.at));
                break;
            case Op::BindVertexArray:
                glBindVertexArray(u[0]);
                break;
            case Op::BindBuffer:
                glBindBuffer(u[0], u[1]);
                break;
            case Op::BufferStorage:
                // The size comes from at and the usage from u[1]; null data leaves the new store's
                // contents undefined until a BufferSubData fills it.
                glBufferData(u[0], static_cast<GLsizeiptr>(c.at), nullptr, u[1]);
                break;
            case Op::BufferSubData:
                // Two offsets are in play: u[1] is where the bytes go in the GL buffer, c.at is
                // where they were kept in data_.
                glBufferSubData(u[0], static_cast<GLintptr>(u[1]), static_cast<GLsizeiptr>(u[2]),
                                data + c.at);
                break;
            case Op::VertexAttribPointer:
                glVertexAttribPointer(u[0], signedOf(u[1]), u[2], static_cast<GLboolean>(u[3]),
                                      signedOf(u[4]), glBufferOffset(c.at));
                break;
            case Op::ActiveTexture:
                glActiveTexture(u[0]);
                break;
            case Op::BindTexture:
                glBindTexture(u[0], u[1]);
                break;
            case Op::DrawArrays:
                glDrawArrays(u[0], signedOf(u[1]), signedOf(u[2]));
                break;
            case Op::DrawElementsInstanced:
                glDrawElementsInstanced(u[0], signedOf(u[1]), u[2], glBufferOffset(c.at),
                                        signedOf(u[3]));
                break;
        }
    }
}

}  // namespace backend
