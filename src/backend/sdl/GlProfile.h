#pragma once
// The two OpenGL flavours the window draws with: desktop OpenGL 3.3 core, and OpenGL ES 3.0 as
// phones have it. Shaders are written once; a profile gives the lines that open them.

#include <optional>
#include <string_view>

namespace backend {

enum class GlProfile { Core, Es };

#if defined(SLOTSORT_GLES)
inline constexpr GlProfile kDefaultGlProfile = GlProfile::Es;
#else
inline constexpr GlProfile kDefaultGlProfile = GlProfile::Core;
#endif

inline constexpr int glMajor(GlProfile) {
    return 3;
}
inline constexpr int glMinor(GlProfile p) {
    return p == GlProfile::Es ? 0 : 3;
}
// How the command line spells a profile ("core", "es"), and back.
std::string_view glProfileName(GlProfile p);
std::optional<GlProfile> parseGlProfile(std::string_view name);
// "OpenGL 3.3 core" or "OpenGL ES 3.0", for messages.
const char* glContextName(GlProfile p);

// The GLSL version line alone (what Dear ImGui's backend takes), and the lines every shader of
// ours starts with: the version and, on ES, the precision the bodies assume.
const char* glslVersionLine(GlProfile p);
const char* glslPrelude(GlProfile p);

}  // namespace backend
