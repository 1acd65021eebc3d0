#include "scenes/HoldShape.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mat4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/PyramidGenerator.h"
#include "scenes/LevelDesc.h"
#include "scenes/MeshBaker.h"
#include "scenes/PieceCatalogue.h"

namespace scenes {

using engine::Bounds;
using engine::Quat;
using engine::Vec3;
using game::PuzzleObject;

HoldShape::Pose HoldShape::finalPose(const LevelDesc& level, PuzzleObject kind) {
    Pose p;
    if (level.puzzleType == game::PuzzleType::CUBE) {
        return p;  // the square board leaves the holding slot where the scene put it
    }
    if (kind == PuzzleObject::PENCIL) {
        p.rotation = Quat::fromEuler(90, 267, 0);
        p.setsLocal = true;
        p.local = level.pyramidDepth < 7 ? Vec3(-0.81f, 0.18f, 3.86f) : Vec3(-1.14f, 0.96f, 3.86f);
        return p;
    }
    if (level.isCustomLevel) {
        Quat slot2 = level.slots.size() > 2 ? level.slots[2].rotation : Quat::identity();
        if (kind == PuzzleObject::TORUS || kind == PuzzleObject::BULB) {
            p.rotation = slot2;
            p.scale = Vec3(9.884624f, 9.884624f, 9.884624f);
        } else if (level.isScrewLevel) {
            p.rotation = Quat::fromEuler(273.8785f, 195.6332f, 255.9938f);
            p.setsLocal = true;
            p.local = Vec3(-1.430001f, 1.119999f, 6.1f);
        } else {
            p.rotation = slot2;
            if (kind == PuzzleObject::PASTEL) {
                p.scale = Vec3(35.165f, 28.132f, 28.132f);
            }
        }
        return p;
    }
    p.setsLocal = true;
    p.local = Vec3(-2.24f, 1.39f, 7.57f);
    return p;
}

namespace {

// The slot's box as seen from an object turned and scaled by the pose.
Bounds boxUnder(PieceCatalogue::SlotTemplate slot, const Quat& rotation, const Vec3& scale) {
    Bounds b = PieceCatalogue::slotBox(slot);
    engine::Mat4 undo = engine::Mat4::trs(Vec3(), rotation, scale).inverse();
    Vec3 half = b.size() * 0.5f;
    Vec3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < 8; ++i) {
        Vec3 corner = b.center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                      (i & 4) ? half.z : -half.z);
        Vec3 q = undo.multiplyPoint3x4(corner);
        lo = Vec3(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
        hi = Vec3(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
    }
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

struct Baked {
    PieceCatalogue::SlotTemplate slot;
    Quat rotation;
    Vec3 scale;
    engine::MeshPtr mesh;
    Bounds box;
};

// Baking a slot model is most of a small level's load, and the poses come from the content:
// each one is baked once a run and shared, like the board's own slot models, its box with it.
// Both depend on nothing but the slot model and the pose.
const Baked& bakedFor(PuzzleObject kind, const HoldShape::Pose& pose) {
    static std::vector<Baked> baked;
    const PieceCatalogue::SlotTemplate slot = PieceCatalogue::slotFor(kind);
    const Quat& q = pose.rotation;
    const Vec3& s = pose.scale;
    for (const Baked& b : baked) {
        if (b.slot == slot && b.rotation.x == q.x && b.rotation.y == q.y && b.rotation.z == q.z &&
            b.rotation.w == q.w && b.scale.x == s.x && b.scale.y == s.y && b.scale.z == s.z) {
            return b;
        }
    }
    // On bulb and torus boards the builder swaps in slot 1's model, which is scaled the same way.
    engine::MeshPtr mesh = MeshBaker::bakeUnder(*PieceCatalogue::slotMesh(slot), MeshPose{}, q, s);
    baked.push_back({slot, q, s, mesh, boxUnder(slot, q, s)});
    return baked.back();
}

}  // namespace

engine::MeshPtr HoldShape::meshFor(PuzzleObject kind, const Pose& pose) {
    return bakedFor(kind, pose).mesh;
}

Bounds HoldShape::boxFor(PuzzleObject kind, const Pose& pose) {
    return bakedFor(kind, pose).box;
}

void HoldShape::onCreate() {
    auto* gen = gameObject().getComponentInParent<game::PyramidGenerator>();
    if (!gen) {
        return;
    }
    auto k = static_cast<size_t>(gen->puzzleObject);
    if (k >= meshes.size() || !meshes[k]) {
        return;
    }
    if (auto* r = gameObject().getComponent<engine::MeshRenderer>()) {
        r->mesh = meshes[k];
        r->material(1).color =
            PieceCatalogue::partColor(PieceCatalogue::slotFor(gen->puzzleObject));
    }
    if (auto* b = gameObject().getComponent<engine::BoxCollider>()) {
        b->center = boxes[k].center;
        b->size = boxes[k].size();
    }
}

}  // namespace scenes
