/*
 * Builds a showcase scene: a grid of slowly turning models with their names below, a looping
 * sparkle above and one camera facing it. The table of rows decides where a kind stands;
 * cellCentre turns that cell into a world position, and both the model and its label are placed
 * from it. Models are scaled to a common size, so meshes of very different dimensions fit the same
 * grid.
 */
#include "app/GalleryScene.h"

#include <algorithm>
#include <array>

#include "app/Turntable.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"

namespace app {
namespace {

using engine::Color;
using engine::ModelKind;

// Rows of the grid, top to bottom: pieces first, then the slots.
constexpr std::array<std::array<ModelKind, 4>, 4> kRows = {{
    {ModelKind::Cube, ModelKind::HexPencil, ModelKind::Pencil, ModelKind::Cube},
    {ModelKind::BottleCap, ModelKind::Pastel, ModelKind::Bulb, ModelKind::Cube},
    {ModelKind::Nail, ModelKind::Screw, ModelKind::FlatScrew, ModelKind::Torus},
    {ModelKind::CubeSlot, ModelKind::Bottle, ModelKind::HexSlot, ModelKind::PencilSlot},
}};
// How many cells of a row are in use. The first two rows hold three models, and the fourth entry
// there is only filler that findCell must not reach.
constexpr std::array<int, 4> kRowLength = {3, 3, 4, 4};

constexpr float kWidth = 6.3f;     // of the grid, in world units
// Rows run downwards from kTopRow, so the four centres are at y = 4.1, 1.35, -1.4 and -4.15.
constexpr float kRowStep = 2.75f;  // between row centres
constexpr float kTopRow = 4.1f;
constexpr float kFit = 1.2f;  // largest side of a model on show

// Colours by material index: first for 0, second for 1, third for 2 and above.
struct Look {
    Color first, second, third;
};

// Two tones per model, picked to look like the thing where it has a natural colour.
Look lookOf(ModelKind kind) {
    const Color metal{0.72f, 0.74f, 0.78f};
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added kind; until it has a case it gets the white and gray at the end.
    switch (kind) {
        case ModelKind::Cube:
            return {{0.90f, 0.22f, 0.25f}, {1.0f, 0.62f, 0.62f}, {}};
        case ModelKind::HexPencil:
            return {{0.20f, 0.50f, 0.95f}, {0.95f, 0.55f, 0.70f}, {}};
        case ModelKind::Pencil:
            return {{1.0f, 0.80f, 0.15f}, {0.93f, 0.78f, 0.55f}, {0.20f, 0.20f, 0.22f}};
        case ModelKind::BottleCap:
            return {{0.95f, 0.45f, 0.10f}, {0.98f, 0.90f, 0.30f}, {}};
        case ModelKind::Pastel:
            return {{0.70f, 0.35f, 0.90f}, {0.96f, 0.95f, 0.88f}, {}};
        case ModelKind::Bulb:
            return {{1.0f, 0.96f, 0.70f, 0.72f}, {0.62f, 0.64f, 0.68f}, {1.0f, 0.55f, 0.10f}};
        case ModelKind::Nail:
            return {{0.25f, 0.85f, 0.55f}, metal, {}};
        case ModelKind::Screw:
            return {{0.95f, 0.30f, 0.60f}, metal, {}};
        case ModelKind::FlatScrew:
            return {{0.20f, 0.80f, 0.90f}, metal, {}};
        case ModelKind::Torus:
            return {{0.55f, 0.85f, 0.20f}, {0.20f, 0.45f, 0.10f}, {}};
        case ModelKind::CubeSlot:
            return {{0.85f, 0.85f, 0.88f}, {0.90f, 0.22f, 0.25f}, {}};
        case ModelKind::Bottle:
            return {{0.45f, 0.80f, 0.55f, 0.75f}, {0.98f, 0.90f, 0.30f}, {}};
        case ModelKind::HexSlot:
            return {{0.85f, 0.85f, 0.88f}, {0.20f, 0.50f, 0.95f}, {}};
        case ModelKind::PencilSlot:
            return {{0.35f, 0.30f, 0.45f}, {1.0f, 0.80f, 0.15f}, {}};
    }
    return {Color::white(), Color::gray(), {}};
}

// Searches row by row and returns the first match; row and col are untouched when the kind is not
// in the table.
bool findCell(ModelKind kind, int& row, int& col) {
    for (int r = 0; r < static_cast<int>(kRows.size()); ++r) {
        for (int c = 0; c < kRowLength[static_cast<size_t>(r)]; ++c) {
            if (kRows[static_cast<size_t>(r)][static_cast<size_t>(c)] == kind) {
                row = r;
                col = c;
                return true;
            }
        }
    }
    return false;
}

// Three nested objects split the work: the stand holds position and tilt, the model below it holds
// scale and spin, and the body holds the mesh offset. Keeping them apart lets the spin change
// without disturbing the tilt or the centring.
void addModel(ModelKind kind) {
    engine::MeshPtr mesh = engine::ModelLibrary::get(kind);
    const char* name = engine::ModelLibrary::kindName(kind);
    engine::Vec3 centre = GalleryScene::cellCentre(kind);

    // The stand tips the model a little towards the camera so tops and openings show.
    engine::GameObject* stand = engine::GameObject::create(std::string(name) + " stand");
    stand->transform().setLocalPosition(centre);
    stand->transform().setLocalRotation(engine::Quat::fromEuler(-18.0f, 0.0f, 0.0f));

    engine::GameObject* model = engine::GameObject::create(name, &stand->transform());
    const engine::Bounds& b = mesh->bounds();
    engine::Vec3 size = b.size();
    // The small floor prevents a division by zero for a mesh without extent. A mesh whose largest
    // side is 2.4 gets scale 0.5 and shows at 1.2.
    float largest = std::max({size.x, size.y, size.z, 1e-3f});
    float scale = kFit / largest;
    model->transform().setLocalScale(engine::Vec3(scale, scale, scale));
    model->transform().setLocalRotation(engine::Quat::fromEuler(0.0f, 30.0f, 0.0f));
    auto* turn = model->addComponent<Turntable>();
    // Neighbours turn at slightly different rates so the grid does not move in lockstep.
    turn->degreesPerSecond = 24.0f + 3.0f * static_cast<float>(static_cast<int>(kind) % 4);

    // The mesh hangs from a child offset by its bounds, so the model turns about its middle.
    engine::GameObject* body =
        engine::GameObject::create(std::string(name) + " mesh", &model->transform());
    // The offset is in mesh units because the parent's scale applies to it as well, so it must not
    // be multiplied by scale here.
    body->transform().setLocalPosition(engine::Vec3() - b.center);
    auto* renderer = body->addComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    Look look = lookOf(kind);
    // At least two materials, and more when the mesh has more submeshes, so that each submesh
    // index has an entry.
    renderer->materials.resize(static_cast<size_t>(std::max(2, mesh->subMeshCount())));
    for (size_t i = 0; i < renderer->materials.size(); ++i) {
        engine::Material& m = renderer->materials[i];
        m.name = std::string(name) + (i == 0 ? " main" : " part");
        m.color = i == 0 ? look.first : (i == 1 ? look.second : look.third);
    }

    // The label is a separate root object rather than a child of the stand, so it neither tilts
    // nor turns with the model.
    engine::GameObject* label = engine::GameObject::create(std::string(name) + " label");
    label->transform().setLocalPosition(GalleryScene::labelPosition(kind));
    auto* text = label->addComponent<engine::WorldText>();
    text->setText(name);
    text->fontSize = GalleryScene::kLabelSize;
    // A third of the grid's width, 2.1 units, whichever row the label is in.
    text->size = engine::Vec2(kWidth / 3.0f, GalleryScene::kLabelSize * 1.4f);
    text->color = Color(0.95f, 0.95f, 0.92f);
}

// A small looping sparkle in the clear band above the top row, so the gallery shows particles too.
void addSparkle() {
    engine::GameObject* o = engine::GameObject::create("Sparkle");
    o->transform().setLocalPosition(engine::Vec3(0.0f, kTopRow + 1.3f, 0.0f));
    auto* fx = o->addComponent<engine::ParticleEffect>();
    fx->loop = true;
    fx->playOnCreate = true;
    fx->duration = 0.9f;
    // Particles live at most 1.1 s against a loop of 0.9 s, so no more than two bursts overlap: 72
    // particles, well under the limit of 120.
    fx->burstCount = 36;
    fx->maxParticles = 120;
    fx->shape = engine::ParticleEffect::Shape::Sphere;
    fx->radius = 0.08f;
    fx->startSpeed = {0.35f, 0.95f};
    fx->startSize = {0.09f, 0.18f};
    fx->lifetime = {0.7f, 1.1f};
    fx->gravityModifier = 0.03f;
    fx->startColorMin = Color(1.0f, 0.82f, 0.25f);
    fx->startColorMax = Color(1.0f, 0.45f, 0.75f);
}

}  // namespace

// Columns share the grid's width evenly, centred on x = 0. Three columns are 2.1 apart, at -2.1, 0
// and 2.1; four are 1.575 apart, starting at -2.3625. A kind missing from the table gets the
// origin, which lies between two rows.
engine::Vec3 GalleryScene::cellCentre(ModelKind kind) {
    int row = 0, col = 0;
    if (!findCell(kind, row, col)) {
        return {};
    }
    int n = kRowLength[static_cast<size_t>(row)];
    float step = kWidth / static_cast<float>(n);
    float x = -kWidth * 0.5f + step * (static_cast<float>(col) + 0.5f);
    return {x, kTopRow - kRowStep * static_cast<float>(row), 0.0f};
}

engine::Vec3 GalleryScene::labelPosition(ModelKind kind) {
    // In front of the turning models, so a long one never hides its own name.
    return cellCentre(kind) + engine::Vec3(0.0f, -0.98f, -0.7f);
}

// Creates the camera, then one model with its label for each kind the library lists, then the
// sparkle. The batch object must live until the function ends so that it spans everything created
// here.
void GalleryScene::build(engine::Scene&) {
    engine::Engine::DeferCreation batch;

    engine::GameObject* cam = engine::GameObject::create("Main Camera");
    cam->setTag(engine::Camera::kMainTag);
    auto* camera = cam->addComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->nearClip = 0.5f;
    camera->farClip = 60.0f;
    camera->clearColor = Color(0.13f, 0.15f, 0.21f);
    // The camera stands on the negative z side, which is why the labels' offset of -0.7 in z
    // brings them forward. It sits a little above the grid and looks slightly down at its middle.
    cam->transform().setLocalPosition(engine::Vec3(0.0f, 2.4f, -16.5f));
    cam->transform().lookAt(engine::Vec3(0.0f, -0.1f, 0.0f));

    // Goes by the library's list, not the table, so a kind added there also needs a cell in kRows;
    // otherwise it is placed at the origin.
    for (ModelKind kind : engine::ModelLibrary::allKinds()) {
        addModel(kind);
    }
    addSparkle();
}

}  // namespace app
