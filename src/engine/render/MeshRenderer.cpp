#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Material& MeshRenderer::material(int index) {
    if (materials.empty()) {
        materials.emplace_back();
    }
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) {
        return materials.back();
    }
    return materials[static_cast<size_t>(index)];
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) {
        return Bounds::fromMinMax(transform().position(), transform().position());
    }
    const Bounds& b = mesh->bounds();
    Mat4 m = transform().localToWorld();
    Vec3 lo = b.min(), hi = b.max();
    Vec3 first = m.multiplyPoint3x4(lo);
    Vec3 wlo = first, whi = first;
    for (int i = 0; i < 8; ++i) {
        Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vec3 w = m.multiplyPoint3x4(c);
        wlo = min(wlo, w);
        whi = max(whi, w);
    }
    return Bounds::fromMinMax(wlo, whi);
}

}  // namespace engine
