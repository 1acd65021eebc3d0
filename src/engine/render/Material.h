#pragma once
// How a sub-mesh looks: a colour and, optionally, a named texture from the sprite registry.

#include <string>

#include "engine/math/Color.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color(1, 1, 1, 1);
    std::string texture;  // empty: plain colour
    // Unlit materials ignore the light (labels, glows).
    bool unlit = false;
};

}  // namespace engine
