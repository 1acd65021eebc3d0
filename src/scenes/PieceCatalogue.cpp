#include "scenes/PieceCatalogue.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/ModelLibrary.h"
#include "engine/ui/WorldText.h"
#include "game/board/PenSlot.h"
#include "game/board/TriangleCalculator.h"
#include "game/interaction/Draggable.h"
#include "scenes/MeshBaker.h"

namespace scenes {

using engine::Bounds;
using engine::Color;
using engine::GameObject;
using engine::MeshPtr;
using engine::ModelKind;
using engine::ModelLibrary;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using game::PuzzleObject;

namespace {

// How a piece kind is posed and dressed on the board.
struct PieceLook {
    const char* name;
    ModelKind model;
    MeshPose pose;
    std::array<Color, 3> colors;
    // Line heights of the two labels; label 2 may hold two lines.
    float font1, font2;
};

const Color kMetal{0.74f, 0.76f, 0.80f};
const Color kWhite{0.96f, 0.96f, 0.94f};
const Color kHead{0.60f, 0.62f, 0.66f};

PieceLook make(const char* name, ModelKind model, const MeshPose& pose, Color a, Color b, Color c,
               float font1, float font2) {
    PieceLook l;
    l.name = name;
    l.model = model;
    l.pose = pose;
    l.colors = {a, b, c};
    l.font1 = font1;
    l.font2 = font2;
    return l;
}

const PieceLook& lookOf(PuzzleObject kind) {
    static const std::array<PieceLook, game::kPuzzleObjectCount> kLooks = [] {
        std::array<PieceLook, game::kPuzzleObjectCount> l{};
        const Color none;
        // Pyramids tint material 1 of a cube (its face plates) and screw levels material 0.
        l[0] = make("Cube", ModelKind::Cube, {}, kWhite, Color(0.55f, 0.60f, 0.70f), none, 0.36f,
                    0.16f);
        // Chubbier than life, so the labels on their faces can be read.
        MeshPose hex;
        hex.scale = Vec3(1.35f, 1.1f, 1.35f);
        l[1] = make("HexPencil", ModelKind::HexPencil, hex, Color(0.30f, 0.50f, 0.90f),
                    Color(0.95f, 0.62f, 0.70f), none, 0.28f, 0.12f);
        // Tip up, as in a pencil pot; the body comes second so the builders' material 1 tints it.
        MeshPose pencil;
        pencil.scale = Vec3(1.5f, 1.2f, 1.5f);
        pencil.rotation = Quat::angleAxis(180.0f, Vec3(0, 0, 1));
        pencil.order = {1, 0, 2};
        l[2] = make("Pencil", ModelKind::Pencil, pencil, Color(0.93f, 0.78f, 0.55f),
                    Color(0.90f, 0.88f, 0.82f), Color(0.2f, 0.2f, 0.22f), 0.24f, 0.1f);
        // As wide as the bottle's mouth below it.
        MeshPose cap;
        cap.scale = Vec3(1.05f, 0.8f, 1.05f);
        l[3] = make("BottleCap", ModelKind::BottleCap, cap, Color(0.95f, 0.45f, 0.10f),
                    Color(0.92f, 0.92f, 0.88f), none, 0.2f, 0.12f);
        l[4] = make("Pastel", ModelKind::Pastel, {}, Color(0.70f, 0.35f, 0.90f), kWhite, none,
                    0.18f, 0.08f);
        l[5] = make("Bulb", ModelKind::Bulb, {}, Color(1.0f, 0.96f, 0.70f),
                    Color(0.62f, 0.64f, 0.68f), Color(1.0f, 0.55f, 0.10f), 0.2f, 0.1f);
        // Nails and screws take the colour on the head or on the shaft depending on the level, so
        // both start as plain metal. They are drawn stout: a true-to-life shaft is a hairline
        // from the player's distance and its colour could not be read.
        MeshPose stout;
        stout.scale = Vec3(2.6f, 1.15f, 2.6f);
        l[6] = make("Nail", ModelKind::Nail, stout, kHead, kMetal, none, 0.15f, 0.07f);
        stout.scale = Vec3(2.0f, 1.05f, 2.0f);
        l[7] = make("Screw", ModelKind::Screw, stout, Color(0.95f, 0.30f, 0.60f), kMetal, none,
                    0.15f, 0.07f);
        l[8] = make("FlatScrew", ModelKind::FlatScrew, stout, Color(0.20f, 0.80f, 0.90f), kMetal,
                    none, 0.15f, 0.07f);
        l[9] = make("Torus", ModelKind::Torus, {}, Color(0.55f, 0.85f, 0.20f),
                    Color(0.2f, 0.45f, 0.1f), none, 0.2f, 0.1f);
        return l;
    }();
    return kLooks[static_cast<size_t>(kind)];
}

struct SlotLook {
    const char* name;
    ModelKind model;
    MeshPose pose;
    Color part;
};

const SlotLook& slotLookOf(PieceCatalogue::SlotTemplate slot) {
    static const std::array<SlotLook, 4> kSlots = [] {
        std::array<SlotLook, 4> s{};
        // The cube hides the floor, so the rim shows the target colour around it.
        s[0] = {"CubeSlot", ModelKind::CubeSlot, {}, Color(0.22f, 0.24f, 0.30f)};
        // Upright behind its cap: the mouth sits just under the cap, one unit towards the camera.
        // Stout enough to be a fingertip wide when a deep pyramid is drawn small.
        MeshPose bottle;
        bottle.offset = Vec3(0, -1.03f, -1.0f);
        bottle.scale = Vec3(1.05f, 1.0f, 1.05f);
        s[1] = {"Bottle", ModelKind::Bottle, bottle, Color(0.98f, 0.92f, 0.55f)};
        // Set back so pieces seated at the slot itself stand in front of its floor; the floor is
        // the big visible face, so it comes first and takes the colour.
        MeshPose hex;
        hex.offset = Vec3(0, 0, 0.3f);
        hex.order = {1, 0};
        s[2] = {"HexSlot", ModelKind::HexSlot, hex, Color(0.86f, 0.87f, 0.90f)};
        // The pot turned to face the camera, its coloured inside behind the pencil.
        MeshPose pot;
        pot.rotation = Quat::fromToRotation(Vec3(0, 1, 0), Vec3(0, 0, -1));
        pot.scale = Vec3(1.1f, 1.1f, 1.1f);
        pot.offset = Vec3(0, 0, 0.12f);
        pot.order = {1, 0};
        s[3] = {"PencilSlot", ModelKind::PencilSlot, pot, Color(0.30f, 0.28f, 0.38f)};
        return s;
    }();
    return kSlots[static_cast<size_t>(slot)];
}

const MeshPtr& pieceMesh(PuzzleObject kind) {
    static std::array<MeshPtr, game::kPuzzleObjectCount> meshes;
    MeshPtr& m = meshes[static_cast<size_t>(kind)];
    if (!m) {
        const PieceLook& look = lookOf(kind);
        m = MeshBaker::bake(*ModelLibrary::get(look.model), look.pose);
    }
    return m;
}

// A piece kind's materials as every template of the kind starts: named and tinted once a run.
const std::vector<engine::Material>& pieceMaterials(PuzzleObject kind) {
    static std::array<std::vector<engine::Material>, game::kPuzzleObjectCount> kept;
    std::vector<engine::Material>& list = kept[static_cast<size_t>(kind)];
    if (list.empty()) {
        const PieceLook& look = lookOf(kind);
        const int materials = std::max(2, pieceMesh(kind)->subMeshCount());
        list.reserve(static_cast<size_t>(materials));
        for (int i = 0; i < materials; ++i) {
            engine::Material m;
            m.name = std::string(look.name) + (i == 0 ? " main" : " part");
            m.color = look.colors[static_cast<size_t>(std::min(i, 2))];
            list.push_back(m);
        }
    }
    return list;
}

engine::WorldText* addLabel(GameObject& piece, const char* name, const Vec3& at, float font,
                            const Vec2& size, bool facingBack) {
    GameObject* o = GameObject::create(name, &piece.transform());
    o->transform().setLocalPosition(at);
    if (facingBack) {
        o->transform().setLocalRotation(Quat::angleAxis(180.0f, Vec3(0, 1, 0)));
    }
    auto* text = o->addComponent<engine::WorldText>();
    text->fontSize = font;
    text->size = size;
    text->bold = true;
    return text;
}

// A piece template: the kind's look, a collider that covers it, the drag behaviour, and the
// children the builders and the drop resolution rely on, in their order. facingBack puts the
// labels on the +z side, for pieces the bottle pyramid turns half round.
GameObject* makePiece(PuzzleObject kind, engine::Transform& holder, const std::string& name,
                      bool facingBack) {
    const PieceLook& look = lookOf(kind);
    GameObject* piece = GameObject::create(name, &holder);
    piece->setTag(game::Draggable::kPieceTag);
    auto* r = piece->addComponent<engine::MeshRenderer>();
    r->mesh = pieceMesh(kind);
    r->materials = pieceMaterials(kind);
    Bounds b = r->mesh->bounds();
    auto* box = piece->addComponent<engine::BoxCollider>();
    box->center = b.center;
    box->size = b.size();
    piece->addComponent<game::Draggable>();

    Vec3 lo = b.center - b.size() * 0.5f;
    Vec3 hi = b.center + b.size() * 0.5f;
    float front = facingBack ? hi.z + 0.02f : lo.z - 0.02f;
    // The pointer starts behind the piece; the drag re-aims it along the eye ray, keeping this
    // reach, which clears the collider from any angle the camera sees it at.
    float reach = b.size().length() * 0.5f + 0.1f;
    GameObject* pointer = GameObject::create("DropPointer", &piece->transform());
    pointer->transform().setLocalPosition(
        Vec3(b.center.x, b.center.y, facingBack ? -reach : reach));

    float w = b.size().x * 0.96f;
    float h = b.size().y;
    Vec3 l1(b.center.x, b.center.y + h * 0.2f, front);
    Vec3 l2(b.center.x, b.center.y - h * 0.2f, front);
    if (kind == PuzzleObject::PENCIL) {
        // Below the sharpened tip.
        l1 = Vec3(b.center.x, b.center.y - h * 0.02f, front);
        l2 = Vec3(b.center.x, b.center.y - h * 0.27f, front);
    }
    if (kind == PuzzleObject::BOTTLE) {
        // The cap is a short crown: its letter on the skirt, the words just above it.
        l1 = Vec3(0, 0, front);
        l2 = Vec3(0, hi.y + 0.16f, 0.0f);
        w = std::max(w, 0.8f);
    }
    addLabel(*piece, "Label1", l1, look.font1, Vec2(w, look.font1 * 1.3f), facingBack)->color =
        Color::white();
    addLabel(*piece, "Label2", l2, look.font2, Vec2(w, look.font2 * 2.6f), facingBack)->color =
        Color::white();
    GameObject* anchor = GameObject::create("HandAnchor", &piece->transform());
    anchor->transform().setLocalPosition(Vec3(b.center.x, b.center.y, facingBack ? hi.z : lo.z));
    return piece;
}

GameObject* makeSlotTemplate(PieceCatalogue::SlotTemplate slot, engine::Transform& holder,
                             const std::string& name, const Color& color) {
    GameObject* o = GameObject::create(name, &holder);
    PieceCatalogue::dressSlot(*o, slot, PieceCatalogue::slotMesh(slot),
                              PieceCatalogue::slotBox(slot), color);
    return o;
}

}  // namespace

PieceCatalogue::SlotTemplate PieceCatalogue::slotFor(PuzzleObject kind) {
    switch (kind) {
        case PuzzleObject::CUBE:
            return kCubeSlot;
        case PuzzleObject::BOTTLE:
            return kBottleSlot;
        case PuzzleObject::PENCIL:
            return kPencilSlot;
        default:
            return kHexSlot;
    }
}

const MeshPtr& PieceCatalogue::slotMesh(SlotTemplate slot) {
    static std::array<MeshPtr, 4> meshes;
    MeshPtr& m = meshes[static_cast<size_t>(slot)];
    if (!m) {
        const SlotLook& look = slotLookOf(slot);
        m = MeshBaker::bake(*ModelLibrary::get(look.model), look.pose);
    }
    return m;
}

engine::MeshPtr PieceCatalogue::slotMeshAtScale(SlotTemplate slot, float scale) {
    if (scale == 1.0f) {
        return slotMesh(slot);
    }
    // The scales come from the content, a few per run: a level of a scale met before shares the
    // model baked for the first.
    struct Baked {
        SlotTemplate slot;
        float scale;
        MeshPtr mesh;
    };
    static std::vector<Baked> baked;
    for (const Baked& b : baked) {
        if (b.slot == slot && b.scale == scale) {
            return b.mesh;
        }
    }
    const float inv = 1.0f / scale;
    MeshPose shrink;
    shrink.scale = Vec3(inv, inv, inv);
    MeshPtr mesh = MeshBaker::bake(*slotMesh(slot), shrink);
    baked.push_back({slot, scale, mesh});
    return mesh;
}

Bounds PieceCatalogue::slotBox(SlotTemplate slot) {
    Bounds b = slotMesh(slot)->bounds();
    if (slot == kBottleSlot) {
        // Up over the cap too, so a finger aimed at the bottle's top still lands in it.
        Vec3 lo = b.center - b.size() * 0.5f;
        Vec3 hi = b.center + b.size() * 0.5f;
        hi.y = 0.25f;
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }
    return b;
}

engine::Color PieceCatalogue::partColor(SlotTemplate slot) {
    return slotLookOf(slot).part;
}

void PieceCatalogue::dressSlot(GameObject& slot, SlotTemplate look, const MeshPtr& mesh,
                               const Bounds& box, const Color& color) {
    auto* r = slot.addComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    // Copied from a kept pair, not built field by field: a level lays out hundreds of slots.
    static const std::array<engine::Material, 2> kMaterials = [] {
        std::array<engine::Material, 2> m;
        m[0].name = "slot colour";
        m[1].name = "slot part";
        return m;
    }();
    r->materials.assign(kMaterials.begin(), kMaterials.end());
    r->materials[0].color = color;
    r->materials[1].color = partColor(look);
    auto* b = slot.addComponent<engine::BoxCollider>();
    b->center = box.center;
    b->size = box.size();
    slot.addComponent<game::PenSlot>()->color = color;
}

game::TriangleCalculator* PieceCatalogue::build(const std::vector<Color>& bottleColors,
                                                const Kinds& kinds) {
    GameObject* root = GameObject::create("PieceCatalogue");
    auto* cat = root->addComponent<game::TriangleCalculator>();
    GameObject* holder = GameObject::create("Templates", &root->transform());
    holder->setActive(false);
    engine::Transform& h = holder->transform();

    auto piece = [&](PuzzleObject kind) -> GameObject* {
        if (!kinds.test(static_cast<size_t>(kind))) {
            return nullptr;
        }
        return makePiece(kind, h, std::string(lookOf(kind).name) + " piece", false);
    };
    cat->pencil = piece(PuzzleObject::CUBE);
    cat->hexagonPencil = piece(PuzzleObject::HEXAGON);
    cat->bottleCap = piece(PuzzleObject::BOTTLE);
    cat->pencilCap = piece(PuzzleObject::PENCIL);
    cat->PastelPen = piece(PuzzleObject::PASTEL);
    cat->LightBulb = piece(PuzzleObject::BULB);
    cat->WoodNail = piece(PuzzleObject::NAIL);
    cat->woodScrew = piece(PuzzleObject::SCREW);
    cat->woodScrewFlat = piece(PuzzleObject::FLATSCREW);
    cat->torus = piece(PuzzleObject::TORUS);

    const Color white = Color::white();
    makeSlotTemplate(kCubeSlot, h, "CubeSlot", white);
    makeSlotTemplate(kBottleSlot, h, "BottleSlot", white);
    makeSlotTemplate(kHexSlot, h, "HexSlot", white);
    makeSlotTemplate(kPencilSlot, h, "PencilSlot", white);

    // Bottle pyramids never recolour, so each row's bottle and cap come in that row's colour;
    // the pyramid turns its caps half round, so their labels face the other way.
    const size_t bottleRows =
        kinds.test(static_cast<size_t>(PuzzleObject::BOTTLE)) ? bottleColors.size() : 0;
    for (size_t r = 0; r < bottleRows; ++r) {
        std::string row = std::to_string(r);
        GameObject* bottle =
            makeSlotTemplate(kBottleSlot, h, "BottleSlot row " + row, bottleColors[r]);
        GameObject* cap = makePiece(PuzzleObject::BOTTLE, h, "BottleCap row " + row, true);
        cap->getComponent<engine::MeshRenderer>()->material(0).color = bottleColors[r];
        cat->bottles.emplace_back(bottle);
        cat->bottleCaps.emplace_back(cap);
    }
    return cat;
}

std::vector<GameObject*> PieceCatalogue::slotTemplates(const game::TriangleCalculator& cat) {
    std::vector<GameObject*> out(4, nullptr);
    GameObject& root = cat.gameObject();
    engine::Transform* holder = root.transform().find("Templates");
    const char* names[4] = {"CubeSlot", "BottleSlot", "HexSlot", "PencilSlot"};
    for (int i = 0; holder && i < 4; ++i) {
        if (engine::Transform* t = holder->find(names[i])) {
            out[static_cast<size_t>(i)] = &t->gameObject();
        }
    }
    return out;
}

}  // namespace scenes
