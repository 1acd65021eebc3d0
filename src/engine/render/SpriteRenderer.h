#pragma once
// A flat picture in the 3D scene: a unit quad in the object's x-y plane, facing -z (towards a
// camera with identity rotation), drawn with a named sprite tinted by a colour. It is a mesh
// renderer underneath, so it draws, culls and clones like one.

#include <string>

#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer, MeshRenderer> {
  public:
    SpriteRenderer();

    // Name in the sprite registry; empty draws a plain quad in the colour.
    const std::string& sprite() const { return materials.front().texture; }
    void setSprite(std::string name) { material().texture = std::move(name); }
    const Color& color() const { return materials.front().color; }
    void setColor(const Color& c) { material().color = c; }
};

}  // namespace engine
