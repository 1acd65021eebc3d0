/*
 * Picks materials by index and works out world-space boxes. The renderer's own pose and a pose
 * passed in both go through cornersIn and around, so equal inputs give equal bounds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

// An empty list first gains a default material, and an index out of range, negative ones included,
// gives the last. The reference holds only until the list reallocates.
Material& MeshRenderer::material(int index) {
    if (materials.empty()) {
        materials.emplace_back();
    }
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) {
        return materials.back();
    }
    return materials[static_cast<size_t>(index)];
}

void MeshRenderer::worldCorners(Vec3 (&out)[8]) const {
    if (!mesh) {
        for (Vec3& c : out) {
            c = transform().position();
        }
        return;
    }
    cornersIn(mesh->bounds(), transform().localToWorld(), out);
}

void MeshRenderer::cornersIn(const Bounds& b, const Mat4& m, Vec3 (&out)[8]) {
    Vec3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis: i = 5 (binary 101) gives hi.x, lo.y, hi.z.
        Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out[i] = m.multiplyPoint3x4(c);
    }
}

namespace {
Bounds around(const Vec3 (&corners)[8]) {
    Vec3 wlo = corners[0], whi = corners[0];
    for (const Vec3& w : corners) {
        wlo = min(wlo, w);
        whi = max(whi, w);
    }
    return Bounds::fromMinMax(wlo, whi);
}
}  // namespace

Bounds MeshRenderer::boundsIn(const Bounds& meshBox, const Mat4& toWorld) {
    Vec3 corners[8];
    cornersIn(meshBox, toWorld, corners);
    return around(corners);
}

Bounds MeshRenderer::worldBounds() const {
    Vec3 corners[8];
    worldCorners(corners);
    return around(corners);
}

}  // namespace engine
