/*
 * Turns one checked LevelDesc into an inactive tree of game objects. build() makes the level
 * object, copies the record into a LevelSettings component and the board data into a
 * PyramidGenerator, then adds the slots below. A custom board gets one slot object per content
 * entry here, while the other puzzle types leave with the holding slot and the data their
 * generator works from. The level's position has to be set before the two slot helpers run,
 * because both of them place children by world points.
 */
#include "scenes/LevelBuilder.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/level/LevelSettings.h"
#include "scenes/HoldShape.h"
#include "scenes/LevelDesc.h"
#include "scenes/MeshBaker.h"
#include "scenes/PieceCatalogue.h"

namespace scenes {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using game::PuzzleObject;

namespace {

void configureSettings(GameObject& o, const LevelDesc& l) {
    auto* s = o.addComponent<game::LevelSettings>();
    s->CameraPos = l.cameraPos;
    s->CameraEulerAngles = l.cameraEulerAngles;
    s->MoveCount = l.moveCount;
    s->isCustomLevel = l.isCustomLevel;
    s->isHexagonLevel = l.isHexagonLevel;
    s->isTextPenLevel = l.isTextPenLevel;
    s->isScrewLevel = l.isScrewLevel;
    s->MaxGameSecond = l.maxGameSecond;
}

// The holding slot under a parent of its own, placed so that after the builder's placement it
// stands at the content's point.
engine::Transform* buildHold(GameObject& level, const LevelDesc& l, bool generated) {
    HoldShape::Pose pose = HoldShape::finalPose(l, l.puzzleObject);
    GameObject* area = GameObject::create("HoldArea", &level.transform());
    // Parent and child have to add up to holdAt. With holdAt (1, 2, 10) and a local position of
    // (-2.24, 1.39, 7.57) the area stands at (3.24, 0.61, 2.43) and the slot lands on (1, 2, 10).
    // The sum holds as long as nothing above the slot is turned or scaled.
    area->transform().setPosition(pose.setsLocal ? l.holdAt - pose.local : l.holdAt);
    GameObject* hold = GameObject::create("HoldSlot", &area->transform());
    if (pose.setsLocal) {
        hold->transform().setLocalPosition(pose.local);
    }
    // The pose's turn and scale are not written to the object here: mesh and box are already baked
    // for them and match once the board builder has applied the pose.
    PieceCatalogue::dressSlot(*hold, PieceCatalogue::slotFor(l.puzzleObject),
                              HoldShape::meshFor(l.puzzleObject, pose),
                              HoldShape::boxFor(l.puzzleObject, pose), l.holdColor);
    auto* pen = hold->getComponent<game::PenSlot>();
    pen->isEmptySlot = true;
    if (l.isCustomLevel &&
        (l.puzzleObject == PuzzleObject::BULB || l.puzzleObject == PuzzleObject::TORUS)) {
        // Reads the mesh back from the renderer, so it has to come after dressSlot; the collider
        // then follows the visible model.
        hold->addComponent<engine::MeshCollider>()->sharedMesh =
            hold->getComponent<engine::MeshRenderer>()->mesh;
    }
    if (generated) {
        // The arrays are filled after the component is added, so its creation hook has to run
        // later than this loop; on a null mesh the hook leaves the slot as dressed above. The
        // index is the enum value of the kind, which is how the hook looks its entry up.
        auto* shape = hold->addComponent<HoldShape>();
        for (int k = 0; k < 4; ++k) {
            auto kind = static_cast<PuzzleObject>(k);
            HoldShape::Pose p = HoldShape::finalPose(l, kind);
            shape->meshes[static_cast<size_t>(k)] = HoldShape::meshFor(kind, p);
            shape->boxes[static_cast<size_t>(k)] = HoldShape::boxFor(kind, p);
        }
    }
    return &hold->transform();
}

// "Slot 12": written in place, a level names dozens.
std::string slotName(size_t i) {
    // 24 characters hold the 20 digits of the largest 64-bit index, so the conversion cannot run
    // out of room. to_chars writes no terminator, hence the end pointer: for 12 it is digits + 2.
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    std::string name;
    name.reserve(5 + static_cast<size_t>(end - digits));
    name.append("Slot ").append(digits, end);
    return name;
}

// Hand-laid slots keep their look at any scale: the model shrinks by what the object grows.
void buildSlots(GameObject& level, const LevelDesc& l, game::PyramidGenerator& gen) {
    PieceCatalogue::SlotTemplate kind = PieceCatalogue::slotFor(l.puzzleObject);
    // slotScale must not be zero; the loader keeps it within its limits. At scale 2 a box side of
    // 1 is stored as 0.5 and measures 1 again on the scaled object.
    const float inv = 1.0f / l.slotScale;
    engine::MeshPtr mesh = PieceCatalogue::slotMeshAtScale(kind, l.slotScale);
    engine::Bounds box = PieceCatalogue::slotBox(kind);
    box = engine::Bounds(box.center * inv, box.size() * inv);
    // Nothing moves the level object while its slots are made, so its matrix and turn are the
    // ones a world pose set on each slot would read: taken once.
    engine::Transform& parent = level.transform();
    const engine::Mat4 toLevel = parent.worldToLocal();
    const Quat fromLevel = parent.rotation().inverse();
    gen.pyramidCubeList.reserve(gen.pyramidCubeList.size() + l.slots.size());
    for (size_t i = 0; i < l.slots.size(); ++i) {
        const LevelDesc::Slot& s = l.slots[i];
        GameObject* o = GameObject::create(slotName(i), &parent);
        o->transform().setLocalPosition(toLevel.multiplyPoint3x4(l.position + s.at));
        // Takes the level's own turn out first, so the slot ends up with the content's rotation in
        // the world.
        o->transform().setLocalRotation(fromLevel * s.rotation);
        o->transform().setLocalScale(Vec3(l.slotScale, l.slotScale, l.slotScale));
        PieceCatalogue::dressSlot(*o, kind, mesh, box, s.color);
        gen.pyramidCubeList.emplace_back(o);
    }
}

}  // namespace

game::PyramidGenerator* LevelBuilder::build(const LevelDesc& l, engine::Transform& parent,
                                            const std::vector<GameObject*>& slotTemplates,
                                            engine::Transform* tutorHand, bool generated) {
    GameObject* level = GameObject::create(l.name, &parent);
    // Off until the level manager picks it, so only the chosen board builder claims its slot.
    level->setActive(false);
    level->transform().setPosition(l.position);
    configureSettings(*level, l);

    auto* gen = level->addComponent<game::PyramidGenerator>();
    gen->puzzleType = l.puzzleType;
    gen->puzzleObject = l.puzzleObject;
    gen->pyramidDepth = l.pyramidDepth;
    gen->placementOffset = l.placementOffset;
    gen->colons.reserve(slotTemplates.size());
    for (GameObject* t : slotTemplates) {
        gen->colons.emplace_back(t);
    }
    gen->colorList = l.colorList;
    gen->textColorList = l.textColorList;
    gen->penText = l.penText;
    gen->penText2 = l.penText2;
    gen->camPosList = l.camPosList;
    gen->camPosListBottle = l.camPosListBottle;
    gen->camPosListPencil = l.camPosListPencil;
    gen->tutorHand = tutorHand;
    if (l.puzzleType == game::PuzzleType::CUSTOM) {
        buildSlots(*level, l, *gen);
    }
    // The generator is handed the slot itself, not the HoldArea above it.
    gen->emptyArea = buildHold(*level, l, generated);
    return gen;
}

}  // namespace scenes
