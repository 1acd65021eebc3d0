/*
 * Sets up a mesh renderer with its own unit quad and one unlit material, which the sprite and
 * colour accessors then read and change.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
MeshPtr unitQuad() {
    auto m = std::make_shared<Mesh>();
    m->name = "SpriteQuad";
    m->positions = {
        {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    m->normals.assign(4, Vec3(0.0f, 0.0f, -1.0f));
    m->uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // Wound so that cross(b - a, c - a) points to -z, matching the normals above.
    m->subMeshes = {{0, 2, 1, 0, 3, 2}};
    m->recalculateBounds();
    return m;
}
}  // namespace

SpriteRenderer::SpriteRenderer() {
    mesh = unitQuad();
    Material look;
    look.name = "Sprite";
    look.unlit = true;
    materials.push_back(look);
}

}  // namespace engine
