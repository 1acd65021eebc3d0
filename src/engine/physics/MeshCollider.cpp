#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

bool MeshCollider::intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const {
    if (!sharedMesh || sharedMesh->positions.empty()) {
        return false;
    }
    const Mesh& mesh = *sharedMesh;
    const Mat4& toLocal = worldInverse();
    if (toLocal == Mat4::zero()) {
        return false;
    }
    // In local space with an unnormalised direction, t stays the world distance.
    const Vec3 o = toLocal.multiplyPoint3x4(ray.origin);
    const Vec3 d = toLocal.multiplyVector(ray.direction);
    if (!mesh.bounds().intersectRay(Ray(o, d))) {
        return false;
    }

    const size_t vertexCount = mesh.positions.size();
    const float dLen = d.length();
    float best = maxDistance;
    int bestTriangle = -1;
    Vec3 bestNormal;
    int triangle = 0;
    for (const auto& indices : mesh.subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3, ++triangle) {
            uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
            if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) {
                continue;  // a broken index list must not read past the positions
            }
            // Moller-Trumbore, accepting either winding.
            const Vec3& a = mesh.positions[ia];
            const Vec3 e1 = mesh.positions[ib] - a;
            const Vec3 e2 = mesh.positions[ic] - a;
            const Vec3 p = cross(d, e2);
            const float det = dot(e1, p);
            const Vec3 faceNormal = cross(e1, e2);
            // Relative to the triangle's size so tiny and huge meshes behave alike.
            if (std::fabs(det) <= 1e-7f * faceNormal.length() * dLen) {
                continue;  // parallel to the triangle, or a degenerate one
            }
            const float inv = 1.0f / det;
            const Vec3 s = o - a;
            const float u = dot(s, p) * inv;
            if (u < 0.0f || u > 1.0f) {
                continue;
            }
            const Vec3 q = cross(s, e1);
            const float v = dot(d, q) * inv;
            if (v < 0.0f || u + v > 1.0f) {
                continue;
            }
            const float t = dot(e2, q) * inv;
            // A hit exactly at maxDistance counts; an equally near later triangle does not win.
            if (t < 0.0f || t > best || (bestTriangle >= 0 && t == best)) {
                continue;
            }
            best = t;
            bestTriangle = triangle;
            bestNormal = faceNormal;
        }
    }
    if (bestTriangle < 0) {
        return false;
    }
    Vec3 n = normalToWorld(toLocal, bestNormal);
    if (dot(n, ray.direction) > 0.0f) {
        n = -n;  // both faces count, so report the side the ray came from
    }
    hit.distance = best;
    hit.point = ray.getPoint(best);
    hit.normal = n;
    hit.collider = const_cast<MeshCollider*>(this);
    hit.transform = &transform();
    hit.triangleIndex = bestTriangle;
    return true;
}

Bounds MeshCollider::worldBounds() const {
    Bounds local = sharedMesh ? sharedMesh->bounds() : Bounds();
    return transformBounds(worldMatrix(), local);
}

}  // namespace engine
