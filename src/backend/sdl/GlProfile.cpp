#include "backend/sdl/GlProfile.h"

namespace backend {

std::string_view glProfileName(GlProfile p) {
    return p == GlProfile::Es ? "es" : "core";
}

std::optional<GlProfile> parseGlProfile(std::string_view name) {
    for (GlProfile p : {GlProfile::Core, GlProfile::Es}) {
        if (name == glProfileName(p)) {
            return p;
        }
    }
    return std::nullopt;
}

const char* glContextName(GlProfile p) {
    return p == GlProfile::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

const char* glslVersionLine(GlProfile p) {
    return p == GlProfile::Es ? "#version 300 es" : "#version 330 core";
}

const char* glslPrelude(GlProfile p) {
    // ES shaders have no default float precision in the fragment stage; highp keeps positions
    // and lighting as exact as on the desktop, and every ES 3.0 GPU has it.
    return p == GlProfile::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\n";
}

}  // namespace backend
