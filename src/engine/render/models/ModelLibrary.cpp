/*
 * Maps each model kind to the function that builds its mesh, and keeps one finished full mesh per
 * kind for sharing. get looks in the cache under a mutex and on a miss calls the one-argument
 * build, which makes the full mesh and attaches deferred builders for the simpler levels that
 * lodBelowPixels gives a size for. Those builders call the two-argument build, which picks the
 * model function and marks the level in the mesh's name. The name, slot and collider queries work
 * from the kind alone.
 */
#include "engine/render/models/ModelLibrary.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/models/PieceModels.h"
#include "engine/render/models/SlotModels.h"

namespace engine {

namespace {

// An enum can hold any integer cast to it, and the cache and the size table are indexed by its
// value, so those lookups check here first.
bool known(ModelKind kind) {
    int i = static_cast<int>(kind);
    return i >= 0 && i < ModelLibrary::kKindCount;
}

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

// Entries stay null until get fills them. The reference comes back unlocked, so hold cacheMutex
// while using it.
std::array<MeshPtr, ModelLibrary::kKindCount>& cache() {
    static std::array<MeshPtr, ModelLibrary::kKindCount> meshes;
    return meshes;
}

}  // namespace

const std::array<ModelKind, ModelLibrary::kKindCount>& ModelLibrary::allKinds() {
    // kindFromName searches this list, so a kind left out cannot be found by name. Raising
    // kKindCount without adding an entry would leave a trailing Cube, the enum's zero value.
    static const std::array<ModelKind, kKindCount> kinds = {
        ModelKind::Cube,      ModelKind::HexPencil, ModelKind::Pencil,   ModelKind::BottleCap,
        ModelKind::Pastel,    ModelKind::Bulb,      ModelKind::Nail,     ModelKind::Screw,
        ModelKind::FlatScrew, ModelKind::Torus,     ModelKind::CubeSlot, ModelKind::Bottle,
        ModelKind::HexSlot,   ModelKind::PencilSlot};
    return kinds;
}

MeshPtr ModelLibrary::build(ModelKind kind, ModelDetail detail) {
    MeshPtr mesh;
    switch (kind) {
        case ModelKind::Cube:
            mesh = PieceModels::cube(detail);
            break;
        case ModelKind::HexPencil:
            mesh = PieceModels::hexPencil(detail);
            break;
        case ModelKind::Pencil:
            mesh = PieceModels::pencil(detail);
            break;
        case ModelKind::BottleCap:
            mesh = PieceModels::bottleCap(detail);
            break;
        case ModelKind::Pastel:
            mesh = PieceModels::pastel(detail);
            break;
        case ModelKind::Bulb:
            mesh = PieceModels::bulb(detail);
            break;
        case ModelKind::Nail:
            mesh = PieceModels::nail(detail);
            break;
        case ModelKind::Screw:
            mesh = PieceModels::screw(detail);
            break;
        case ModelKind::FlatScrew:
            mesh = PieceModels::flatScrew(detail);
            break;
        case ModelKind::Torus:
            mesh = PieceModels::torus(detail);
            break;
        case ModelKind::CubeSlot:
            mesh = SlotModels::cubeSlot(detail);
            break;
        case ModelKind::Bottle:
            mesh = SlotModels::bottle(detail);
            break;
        case ModelKind::HexSlot:
            mesh = SlotModels::hexSlot(detail);
            break;
        case ModelKind::PencilSlot:
            mesh = SlotModels::pencilSlot(detail);
            break;
    }
    // The switch has no default, so an unlisted kind arrives here with a null mesh. The recursion
    // goes one level deep, as the cube has a case of its own, and returning at once keeps the
    // level from being added to the name twice.
    if (!mesh) {
        Log::warn("Unknown model kind {}; using the cube", static_cast<int>(kind));
        return build(ModelKind::Cube, detail);
    }
    switch (detail) {
        case ModelDetail::Medium:
            mesh->name += " (medium)";
            break;
        case ModelDetail::Low:
            mesh->name += " (low)";
            break;
        case ModelDetail::Tiny:
            mesh->name += " (tiny)";
            break;
        default:
            break;
    }
    return mesh;
}

MeshPtr ModelLibrary::build(ModelKind kind) {
    // Swapped before anything else because lodBelowPixels gives 0 for an unknown kind, which would
    // leave the substitute cube without its simpler levels.
    if (!known(kind)) {
        Log::warn("Unknown model kind {}; using the cube", static_cast<int>(kind));
        kind = ModelKind::Cube;
    }
    MeshPtr mesh = build(kind, ModelDetail::Full);
    // From finer to coarser, so the sizes in lods fall: the cube gets 130, 100 and 75, while a
    // kind with a tiny size of 0 gets two entries.
    for (ModelDetail detail : {ModelDetail::Medium, ModelDetail::Low, ModelDetail::Tiny}) {
        const float below = lodBelowPixels(kind, detail);
        if (below > 0.0f) {
            // Kind and detail are captured by value, since the builder can run long after this
            // call has returned.
            mesh->lods.push_back(
                MeshLod::deferred(below, [kind, detail] { return build(kind, detail); }));
        }
    }
    return mesh;
}

float ModelLibrary::lodBelowPixels(ModelKind kind, ModelDetail detail) {
    if (detail == ModelDetail::Full || !known(kind)) {
        return 0.0f;
    }
    // Below these sizes a level's coarser faceting stays within about a pixel of the full mesh.
    // The error grows with the radius of the round parts against the whole, so the wide round
    // slots keep their simpler levels up to larger sizes than the pieces do.
    // A tiny level (0: none) is for a model whose low level still spends many triangles on
    // what so few pixels cannot show; a software rasteriser pays for every one it sets up.
    struct Below {
        float medium, low, tiny;
    };
    // Rows must follow the order of ModelKind, as the enum value is the index: Bottle is 11 and
    // reads {220, 160, 0}.
    static constexpr std::array<Below, kKindCount> table = {{
        {130.0f, 100.0f, 75.0f},  // Cube
        {120.0f, 100.0f, 0.0f},   // HexPencil
        {120.0f, 100.0f, 0.0f},   // Pencil
        {150.0f, 110.0f, 0.0f},   // BottleCap
        {120.0f, 100.0f, 0.0f},   // Pastel
        {150.0f, 90.0f, 0.0f},    // Bulb
        {110.0f, 90.0f, 0.0f},    // Nail
        {120.0f, 90.0f, 0.0f},    // Screw
        {120.0f, 90.0f, 0.0f},    // FlatScrew
        {100.0f, 85.0f, 0.0f},    // Torus
        {140.0f, 100.0f, 0.0f},   // CubeSlot
        {220.0f, 160.0f, 0.0f},   // Bottle
        {140.0f, 100.0f, 0.0f},   // HexSlot
        {200.0f, 130.0f, 0.0f},   // PencilSlot
    }};
    const Below& b = table[static_cast<size_t>(kind)];
    switch (detail) {
        case ModelDetail::Medium:
            return b.medium;
        case ModelDetail::Low:
            return b.low;
        // Full has already returned above, so this answers for Tiny.
        default:
            return b.tiny;
    }
}

MeshPtr ModelLibrary::get(ModelKind kind) {
    if (!known(kind)) {
        Log::warn("Unknown model kind {}; using the cube", static_cast<int>(kind));
        kind = ModelKind::Cube;
    }
    // Held through the build, so two threads asking for the same kind cannot both make it;
    // requests for other kinds wait too. The mutex is not recursive, so nothing that build calls
    // may come back to get.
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
    // Reached only by a value outside the enum. kindFromName does not accept this text, as no
    // listed kind has it.
    return "Unknown";
}

std::optional<ModelKind> ModelLibrary::kindFromName(std::string_view name) {
    for (ModelKind kind : allKinds()) {
        // Compares the characters, not the pointers, and case matters: "cube" finds nothing.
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
        // Covers the pieces and unknown values; a new slot kind needs a case here and a place in
        // isSlot.
        default:
            return Vec3::zero();
    }
}

// The first call for a kind builds its full mesh through get; an unknown kind gets the cube's box.
Bounds ModelLibrary::colliderBox(ModelKind kind) {
    // The meshes are compact enough that their bounds are the box a finger expects to hit.
    return get(kind)->bounds();
}

}  // namespace engine
