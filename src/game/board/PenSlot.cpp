/*
 * Keeps a slot's free flag in step with its collider, and poses the holding slot to suit the piece
 * kind and level. In setRotationSlot some cases write the full pose and return, while the others
 * fall through to a last step that brings the slot to the board's depth.
 */
#include "game/board/PenSlot.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/PyramidGenerator.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"

namespace game {

using engine::Vec3;

bool PenSlot::sameColor(const engine::Color& a, const engine::Color& b) {
    return engine::colorsEqual(a, b);
}

engine::BoxCollider* PenSlot::box() const {
    return gameObject().getComponent<engine::BoxCollider>();
}

// Change the flag through here rather than writing isEmpty, or the collider keeps its old state. A
// slot without a box collider still changes its flag.
void PenSlot::setFree(bool free) {
    isEmpty = free;
    if (engine::BoxCollider* b = box()) {
        b->setEnabled(free);
    }
}

void PenSlot::setRotationSlot() {
    if (!isEmptySlot) {
        return;
    }
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    if (!gen) {
        return;
    }
    engine::Transform& t = transform();
    const LevelSettings* settings = LevelManager::currentSettings();
    auto slotTransform = [gen](size_t i) -> engine::Transform* {
        if (i >= gen->pyramidCubeList.size() || !gen->pyramidCubeList[i]) {
            return nullptr;
        }
        return &gen->pyramidCubeList[i]->transform();
    };

    float targetZ = 0.0f;
    if (gen->puzzleObject == PuzzleObject::PENCIL) {
        t.setEulerAngles(Vec3(90, 267, 0));
        t.setLocalPosition(gen->pyramidDepth < 7 ? Vec3(-0.81f, 0.18f, 3.86f)
                                                 : Vec3(-1.14f, 0.96f, 3.86f));
        targetZ = gen->transform().position().z;
    } else if (settings && settings->isCustomLevel) {
        engine::Transform* s0 = slotTransform(0);
        engine::Transform* s1 = slotTransform(1);
        engine::Transform* s2 = slotTransform(2);
        // The three slots are checked before anything is changed, so a refusal leaves the holding
        // slot exactly as the scene has it.
        if (!s0 || !s1 || !s2) {
            engine::Log::warn("The holding slot needs three hand-laid slots to copy; left as is.");
            return;
        }
        PuzzleObject kind = gen->puzzleObject;
        if (kind == PuzzleObject::TORUS || kind == PuzzleObject::BULB) {
            t.setEulerAngles(s2->eulerAngles());
            Vec3 p = t.position();
            t.setPosition(Vec3(p.x, p.y, s0->position().z));
            t.setLocalScale(Vec3(9.884624f, 9.884624f, 9.884624f));
            auto* own = gameObject().getComponent<engine::MeshRenderer>();
            auto* other = s1->gameObject().getComponent<engine::MeshRenderer>();
            if (own && other && other->mesh) {
                // The renderer and the mesh collider share one copy of slot 1's mesh, so the hit
                // shape matches the drawn one and slot 1's own mesh stays separate.
                auto copy = std::make_shared<engine::Mesh>(*other->mesh);
                own->mesh = copy;
                if (auto* mc = gameObject().getComponent<engine::MeshCollider>()) {
                    mc->sharedMesh = copy;
                }
                if (kind == PuzzleObject::BULB) {
                    // Material 1 is the one CreateCustomPuzzle tints on bulb slots, so the holding
                    // slot keeps its own there and borrows only 0 and 2.
                    engine::Material mine =
                        own->materials.empty() ? engine::Material{} : own->materials[0];
                    own->materials = {other->material(0), mine, other->material(2)};
                }
            }
            return;
        }
        // This pose is complete in local space; returning here keeps the depth step below from
        // replacing its z.
        if (settings->isScrewLevel) {
            t.setEulerAngles(Vec3(273.8785f, 195.6332f, 255.9938f));
            t.setLocalPosition(Vec3(-1.430001f, 1.119999f, 6.1f));
            return;
        }
        t.setEulerAngles(s2->eulerAngles());
        targetZ = s0->position().z;
        if (kind == PuzzleObject::PASTEL) {
            t.setLocalScale(Vec3(35.165f, 28.132f, 28.132f));
        }
    } else {
        t.setLocalPosition(Vec3(-2.24f, 1.39f, 7.57f));
        targetZ = gen->transform().position().z;
    }
    // Only the world z is replaced: with a target of 2, a slot at (-2, 1, 7) ends at (-2, 1, 2).
    Vec3 p = t.position();
    t.setPosition(Vec3(p.x, p.y, targetZ));
}

}  // namespace game
