#include "engine/render/Mesh.h"

namespace engine {

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) {
        n += s.size() / 3;
    }
    return n;
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds();
    } else {
        Vec3 lo = positions[0], hi = positions[0];
        for (const Vec3& p : positions) {
            lo = min(lo, p);
            hi = max(hi, p);
        }
        bounds_ = Bounds::fromMinMax(lo, hi);
    }
    markChanged();
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3());
    for (const auto& s : subMeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vec3& a = positions[s[i]];
            const Vec3& b = positions[s[i + 1]];
            const Vec3& c = positions[s[i + 2]];
            // Left-handed, clockwise front faces seen from outside.
            Vec3 n = cross(b - a, c - a);
            normals[s[i]] += n;
            normals[s[i + 1]] += n;
            normals[s[i + 2]] += n;
        }
    }
    for (Vec3& n : normals) {
        n = normalized(n);
    }
    markChanged();
}

}  // namespace engine
