#pragma once
// Helical thread around +y for screw shafts and bulb bases: a shaft whose radius rises and falls
// along a helix, optionally tapering to a point at its lower end.

#include "engine/render/models/MeshBuilder.h"

namespace engine {

struct ThreadShape {
    float bottomY = -0.5f;
    float topY = 0.5f;
    float coreRadius = 0.05f;
    // How far the crests stand out from the core.
    float depth = 0.03f;
    float pitch = 0.1f;
    int segments = 24;
    int rowsPerTurn = 6;
    // Length over which the shaft narrows to a point at bottomY; 0 keeps it blunt.
    float tipLength = 0.0f;
    // Lengths over which the thread fades into the plain core at either end.
    float fadeTop = 0.0f;
    float fadeBottom = 0.0f;
    // Rounded crests (a lamp base) instead of sharp ones (a wood screw).
    bool rounded = false;
};

class ThreadSurface {
  public:
    static void build(MeshBuilder& builder, const ThreadShape& shape);
    // Distance from the axis at a height and angle (radians), as built.
    static float radiusAt(const ThreadShape& shape, float y, float angle);
};

}  // namespace engine
