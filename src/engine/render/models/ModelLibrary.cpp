#include "engine/render/models/ModelLibrary.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/models/PieceModels.h"
#include "engine/render/models/SlotModels.h"

namespace engine {

namespace {

bool known(ModelKind kind) {
    int i = static_cast<int>(kind);
    return i >= 0 && i < ModelLibrary::kKindCount;
}

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

std::array<MeshPtr, ModelLibrary::kKindCount>& cache() {
    static std::array<MeshPtr, ModelLibrary::kKindCount> meshes;
    return meshes;
}

}  // namespace

const std::array<ModelKind, ModelLibrary::kKindCount>& ModelLibrary::allKinds() {
    static const std::array<ModelKind, kKindCount> kinds = {
        ModelKind::Cube,      ModelKind::HexPencil, ModelKind::Pencil,   ModelKind::BottleCap,
        ModelKind::Pastel,    ModelKind::Bulb,      ModelKind::Nail,     ModelKind::Screw,
        ModelKind::FlatScrew, ModelKind::Torus,     ModelKind::CubeSlot, ModelKind::Bottle,
        ModelKind::HexSlot,   ModelKind::PencilSlot};
    return kinds;
}

MeshPtr ModelLibrary::build(ModelKind kind) {
    switch (kind) {
        case ModelKind::Cube:
            return PieceModels::cube();
        case ModelKind::HexPencil:
            return PieceModels::hexPencil();
        case ModelKind::Pencil:
            return PieceModels::pencil();
        case ModelKind::BottleCap:
            return PieceModels::bottleCap();
        case ModelKind::Pastel:
            return PieceModels::pastel();
        case ModelKind::Bulb:
            return PieceModels::bulb();
        case ModelKind::Nail:
            return PieceModels::nail();
        case ModelKind::Screw:
            return PieceModels::screw();
        case ModelKind::FlatScrew:
            return PieceModels::flatScrew();
        case ModelKind::Torus:
            return PieceModels::torus();
        case ModelKind::CubeSlot:
            return SlotModels::cubeSlot();
        case ModelKind::Bottle:
            return SlotModels::bottle();
        case ModelKind::HexSlot:
            return SlotModels::hexSlot();
        case ModelKind::PencilSlot:
            return SlotModels::pencilSlot();
    }
    Log::warn("Unknown model kind {}; using the cube", static_cast<int>(kind));
    return PieceModels::cube();
}

MeshPtr ModelLibrary::get(ModelKind kind) {
    if (!known(kind)) {
        Log::warn("Unknown model kind {}; using the cube", static_cast<int>(kind));
        kind = ModelKind::Cube;
    }
    std::lock_guard<std::mutex> lock(cacheMutex());
    MeshPtr& slot = cache()[static_cast<int>(kind)];
    if (!slot) {
        slot = build(kind);
    }
    return slot;
}

const char* ModelLibrary::kindName(ModelKind kind) {
    switch (kind) {
        case ModelKind::Cube:
            return "Cube";
        case ModelKind::HexPencil:
            return "HexPencil";
        case ModelKind::Pencil:
            return "Pencil";
        case ModelKind::BottleCap:
            return "BottleCap";
        case ModelKind::Pastel:
            return "Pastel";
        case ModelKind::Bulb:
            return "Bulb";
        case ModelKind::Nail:
            return "Nail";
        case ModelKind::Screw:
            return "Screw";
        case ModelKind::FlatScrew:
            return "FlatScrew";
        case ModelKind::Torus:
            return "Torus";
        case ModelKind::CubeSlot:
            return "CubeSlot";
        case ModelKind::Bottle:
            return "Bottle";
        case ModelKind::HexSlot:
            return "HexSlot";
        case ModelKind::PencilSlot:
            return "PencilSlot";
    }
    return "Unknown";
}

std::optional<ModelKind> ModelLibrary::kindFromName(std::string_view name) {
    for (ModelKind kind : allKinds()) {
        if (name == kindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

bool ModelLibrary::isSlot(ModelKind kind) {
    return kind == ModelKind::CubeSlot || kind == ModelKind::Bottle || kind == ModelKind::HexSlot ||
           kind == ModelKind::PencilSlot;
}

Vec3 ModelLibrary::slotOpening(ModelKind kind) {
    switch (kind) {
        case ModelKind::CubeSlot:
        case ModelKind::HexSlot:
            return Vec3::back();
        case ModelKind::Bottle:
        case ModelKind::PencilSlot:
            return Vec3::up();
        default:
            return Vec3::zero();
    }
}

Bounds ModelLibrary::colliderBox(ModelKind kind) {
    // The meshes are compact enough that their bounds are the box a finger expects to hit.
    return get(kind)->bounds();
}

}  // namespace engine
