#pragma once
// The one place that picks the OpenGL headers. Everything in the window backend includes this
// instead of a GL header. A desktop build can draw on either profile (GlProfile.h); a phone build
// (SLOTSORT_GLES) sees only the ES 3.0 header, so a call outside ES 3.0 does not compile there.

#if defined(SLOTSORT_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <cstddef>
#include <string_view>

#include "backend/sdl/GlProfile.h"

namespace backend {

// A byte offset into the bound buffer, in the pointer GL's older entry points take.
inline const void* glBufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// GL's own default for GL_TEXTURE_MAX_LEVEL: mip levels down to one pixel.
inline constexpr GLint kFullMipChain = 1000;

// Fills `texture` with RGBA8 pixels (bottom row first), clamped at its edges and filtered with
// `filter` (GL_LINEAR or GL_NEAREST). With a `maxLevel` above 0 the mip levels up to it are made
// and the filter also blends between them. Leaves no texture bound.
inline void uploadRgbaTexture(GLuint texture, GLsizei width, GLsizei height, const void* pixels,
                              GLint filter, GLint maxLevel) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    if (maxLevel > 0) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter == GL_NEAREST ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The profile of the current context, read off its version string: an ES context's always
// starts with "OpenGL ES".
inline GlProfile currentGlProfile() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES") ? GlProfile::Es
                                                                         : GlProfile::Core;
}

}  // namespace backend
