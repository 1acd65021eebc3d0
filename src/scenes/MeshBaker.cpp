/*
 * Copies a mesh through a matrix and leaves the source unchanged. Both entry points only differ in
 * the matrix they hand to withLods, which transforms the main mesh at once and wraps each detail
 * level in a function that transforms it on demand. The matrix is inverted for the normals, so no
 * scale component may be 0.
 */
#include "scenes/MeshBaker.h"

#include <cmath>

#include "engine/math/Mat4.h"

namespace scenes {

using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

namespace {

std::shared_ptr<Mesh> transformed(const Mesh& src, const Mat4& m, const std::vector<int>& order) {
    auto out = std::make_shared<Mesh>();
    out->name = src.name;
    // Vertices keep their order and count, so uvs and sub-meshes can be copied as they are.
    out->uvs = src.uvs;
    out->positions.reserve(src.positions.size());
    for (const Vec3& p : src.positions) {
        out->positions.push_back(m.multiplyPoint3x4(p));
    }
    // Normals follow the inverse transpose, so non-uniform scales keep them at right angles.
    Mat4 n = m.inverse().transpose();
    out->normals.reserve(src.normals.size());
    for (const Vec3& v : src.normals) {
        out->normals.push_back(n.multiplyVector(v).normalized());
    }
    if (order.empty()) {
        out->subMeshes = src.subMeshes;
    } else {
        // Indices out of range are dropped silently, and sub-meshes not listed are left out: with
        // three sub-meshes, {2, 0} gives old 2, then old 0.
        for (int i : order) {
            if (i >= 0 && i < src.subMeshCount()) {
                out->subMeshes.push_back(src.subMeshes[static_cast<size_t>(i)]);
            }
        }
    }
    out->recalculateBounds();
    return out;
}

engine::MeshPtr withLods(const Mesh& source, const Mat4& m, const std::vector<int>& order) {
    auto mesh = transformed(source, m, order);
    for (const engine::MeshLod& lod : source.lods) {
        // Skips a level that was already built and came out empty; one not built yet is kept,
        // since asking for its mesh here would build it.
        if (lod.made() && !lod.mesh()) {
            continue;
        }
        // Posed when first asked for, as the source's own levels are built.
        mesh->lods.push_back(engine::MeshLod::deferred(
            lod.belowPixels, [lod, m, order]() -> std::shared_ptr<const Mesh> {
                const auto& src = lod.mesh();
                return src ? transformed(*src, m, order) : nullptr;
            }));
    }
    return mesh;
}

Mat4 poseMatrix(const MeshPose& pose) {
    return Mat4::trs(pose.offset, pose.rotation, pose.scale);
}

}  // namespace

engine::MeshPtr MeshBaker::bake(const Mesh& source, const MeshPose& pose) {
    return withLods(source, poseMatrix(pose), pose.order);
}

engine::MeshPtr MeshBaker::bakeUnder(const Mesh& source, const MeshPose& pose,
                                     const engine::Quat& objectRotation, const Vec3& objectScale) {
    // Only turn and scale are undone, not position. With an object scale of 2, a posed point at 3
    // is stored at 1.5 and drawn at 3 again.
    Mat4 undo = Mat4::trs(Vec3(), objectRotation, objectScale).inverse();
    return withLods(source, undo * poseMatrix(pose), pose.order);
}

}  // namespace scenes
