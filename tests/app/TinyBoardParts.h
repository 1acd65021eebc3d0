#pragma once
// Parts of the miniature boards the app tests build: the camera and an idle board controller, a
// slot with its drop box, a piece seated in a slot the way the board builders seat them, and a
// screen rectangle for buttons; and the JSON lines a run printed.

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"

namespace apptest {

// The main camera looking at the board, and the board's controller, which builds nothing: the
// tests lay its slots themselves.
inline game::PyramidGenerator* cameraAndBoard() {
    engine::GameObject* cam = engine::GameObject::create("Camera");
    cam->setTag(engine::Camera::kMainTag);
    cam->addComponent<engine::Camera>();
    cam->transform().setPosition({0, 2, -10});
    auto* gen = engine::GameObject::create("Board")->addComponent<game::PyramidGenerator>();
    gen->setEnabled(false);
    game::PyramidGenerator::instance = gen;
    return gen;
}

inline engine::GameObject* slot(const char* name, engine::Vec3 at, engine::Color color) {
    engine::GameObject* obj = engine::GameObject::create(name);
    obj->transform().setPosition(at);
    obj->addComponent<engine::BoxCollider>()->size = {1.0f, 1.0f, 0.2f};
    obj->addComponent<game::PenSlot>()->color = color;
    return obj;
}

inline void seat(engine::GameObject& slotObj, engine::Color color) {
    auto* pen = slotObj.getComponent<game::PenSlot>();
    engine::GameObject* piece = engine::GameObject::create(slotObj.name() + "Piece");
    piece->setTag(game::Draggable::kPieceTag);
    piece->addComponent<engine::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    auto* drag = piece->addComponent<game::Draggable>();
    drag->penColor = color;
    drag->prevSlot = &slotObj.transform();
    drag->currentSlot = &slotObj.transform();
    engine::GameObject* pointer = engine::GameObject::create("DropPointer", &piece->transform());
    pointer->transform().setLocalPosition({0, 0, 0.6f});
    piece->transform().setPosition(slotObj.transform().position() - drag->placementOffset);
    pen->innerDraggable = drag;
    pen->setFree(false);
}

// A rectangle at a point of its canvas (pixels from the bottom-left), with an image.
inline engine::GameObject* box(const char* name, engine::Vec2 centre, engine::Vec2 size,
                               engine::Transform* parent) {
    engine::GameObject* obj = engine::GameObject::create(name, parent);
    auto* rt = obj->addComponent<engine::RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(centre);
    obj->addComponent<engine::Image>();
    return obj;
}

// Every line of a run's standard output, parsed.
inline std::vector<nlohmann::json> jsonLines(const std::string& printed) {
    std::vector<nlohmann::json> out;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

}  // namespace apptest
