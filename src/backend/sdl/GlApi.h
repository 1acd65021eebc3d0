#pragma once
// The one place that picks the OpenGL flavour: desktop GL 3.3 core here, OpenGL ES 3 on phones.
// Everything in the window backend includes this instead of a GL header, and every shader starts
// with kGlslVersion, so an ES build changes only this file.

#if defined(SLOTSORT_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <cstddef>

namespace backend {

// A byte offset into the bound buffer, in the pointer GL's older entry points take.
inline const void* glBufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

#if defined(SLOTSORT_GLES)
inline constexpr const char* kGlslVersion = "#version 300 es\nprecision highp float;\n";
inline constexpr int kGlMajor = 3;
inline constexpr int kGlMinor = 0;
inline constexpr bool kGlEs = true;
#else
inline constexpr const char* kGlslVersion = "#version 330 core\n";
inline constexpr int kGlMajor = 3;
inline constexpr int kGlMinor = 3;
inline constexpr bool kGlEs = false;
#endif

}  // namespace backend
