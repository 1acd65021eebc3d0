#pragma once
// How a sub-mesh looks: a colour and, optionally, a named texture from the sprite registry or a
// texture made at run time.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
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
    // Where the texture sits on the mesh's coordinates: uv * textureScale + textureOffset, the
    // picture repeating beyond 0..1, so a growing offset scrolls it (belts, water, roads).
    Vec2 textureOffset;
    Vec2 textureScale = Vec2(1, 1);

    // True when the texture is shifted or tiled, and so must repeat.
    bool textureMoved() const {
        return textureOffset.x != 0 || textureOffset.y != 0 || textureScale.x != 1 ||
               textureScale.y != 1;
    }
};

}  // namespace engine
