#pragma once
// How a sub-mesh looks: a colour and, optionally, a named texture from the sprite registry or a
// texture made at run time.

#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color(1, 1, 1, 1);
    std::string texture;  // empty: plain colour
    // Unlit materials ignore the light (labels, glows).
    bool unlit = false;
    // Shown instead of the named texture when set; its whole picture covers the mesh's 0..1
    // coordinates.
    TexturePtr runtimeTexture;
};

}  // namespace engine
