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

// The profile of the current context, read off its version string: an ES context's always
// starts with "OpenGL ES".
inline GlProfile currentGlProfile() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES") ? GlProfile::Es
                                                                         : GlProfile::Core;
}

}  // namespace backend
