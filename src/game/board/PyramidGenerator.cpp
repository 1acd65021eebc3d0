/*
 * Builds a level's board on its first frame: it places the camera, picks templates for the piece
 * kind, gives each slot a piece of its own colour, then mixes the pieces. There are as many pieces
 * as board slots, but the last piece goes to the holding slot, so the last board slot starts
 * without one. The builders fill scratch lists that run parallel to the slots and pieces;
 * mixAndSeat reads them by index and then drops them. CheckSlots later compares colours over
 * penSlotList, and the tutorial hand loops between world points projected through the fitted
 * camera.
 */
#include "game/board/PyramidGenerator.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"
#include "framework/utility/Extensions.h"
#include "game/board/BoardFraming.h"
#include "game/board/PenSlot.h"
#include "game/board/TriangleCalculator.h"
#include "game/interaction/Draggable.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

// Puts each word on its own line, so a text of two words takes two lines; two blanks in a row
// leave an empty line between them.
std::string blanksToLines(std::string s) {
    std::replace(s.begin(), s.end(), ' ', '\n');
    return s;
}

engine::MeshRenderer* rendererOf(GameObject& o) {
    return o.getComponent<engine::MeshRenderer>();
}

// An object without a renderer reads as white, so callers can store the result without a check of
// their own.
Color mainColor(engine::MeshRenderer* r, int slot) {
    return r ? r->material(slot).color : Color::white();
}

Color mainColor(GameObject& o, int slot) {
    return mainColor(rendererOf(o), slot);
}

void setMainColor(engine::MeshRenderer* r, int slot, const Color& c) {
    if (r) {
        r->material(slot).color = c;
    }
}

void setMainColor(GameObject& o, int slot, const Color& c) {
    setMainColor(rendererOf(o), slot, c);
}

}  // namespace

void PyramidGenerator::onCreate() {
    // The first board to register keeps the place; a later one does not replace it while it is
    // set.
    if (!instance) {
        instance = this;
    }
    // A store without this key counts as a first run, so the tutorial is on until CheckSlots
    // writes 0.
    isTutorial = engine::PrefStore::current().getInt("isTutorial", 1) == 1;
}

void PyramidGenerator::onDestroy() {
    // Only the registered board clears the reference, so destroying another one leaves it in
    // place.
    if (instance == this) {
        instance = nullptr;
    }
}

void PyramidGenerator::onFrame() {
    if (engine::Input::keyDown(engine::Key::S)) {
        if (engine::Camera* cam = engine::Camera::main()) {
            Campos = cam->transform().position();
        }
    }
}

// The order matters: templates and camera first, then the holding slot's pose, the build, the lens
// fit and last the hand. A build that gives up leaves built_ unset, and the lens is then not
// fitted.
void PyramidGenerator::onFirstFrame() {
    if (!setUp()) {
        return;
    }
    switch (puzzleType) {
        case PuzzleType::PYRAMID:
            // The holding slot is posed before the build because mixAndSeat reads its position to
            // seat the last piece. Posing it afterwards would leave that piece behind.
            if (emptyArea) {
                if (auto* hold = emptyArea->gameObject().getComponent<PenSlot>()) {
                    hold->setRotationSlot();
                }
            }
            CreatePyramid();
            break;
        case PuzzleType::CUBE:
            CreateCube();
            break;
        case PuzzleType::CUSTOM:
            if (emptyArea) {
                if (auto* hold = emptyArea->gameObject().getComponent<PenSlot>()) {
                    hold->setRotationSlot();
                }
            }
            CreateCustomPuzzle();
            break;
    }
    if (built_) {
        BoardFraming::fitMain();
    }
    // The hand's path is projected to screen points once, when its loop starts. Starting it before
    // the lens fit would aim it at places the slots no longer have on screen.
    if (firstHandStep_) {
        loopHand(firstHandStep_->first, firstHandStep_->second, 0.5f);
        firstHandStep_.reset();
    }
}

// Checks what the builders rely on before any slot or piece is cloned. A missing template is found
// only after placeCamera has run, so the camera may have moved even when this returns false.
bool PyramidGenerator::setUp() {
    lvlSettings = const_cast<LevelSettings*>(LevelManager::currentSettings());
    engine::Application::setTargetFrameRate(60);
    if (!emptyArea || !emptyArea->gameObject().getComponent<PenSlot>()) {
        engine::Log::error("Board of {} has no holding slot; nothing is built.",
                           gameObject().name());
        return false;
    }
    // Hand-laid boards are exempt because their slots come from pyramidCubeList instead of being
    // counted out from the depth.
    if (puzzleType != PuzzleType::CUSTOM && pyramidDepth < 2) {
        engine::Log::error("Board of {}: depth {} is below 2; nothing is built.",
                           gameObject().name(), pyramidDepth);
        return false;
    }
    placeCamera();
    chooseTemplates();
    // The scratch lists must start empty, since the builders pair slots and pieces by their index
    // in them.
    forgetBuildScratch();
    if (!pyramidPuzzlePiece || (puzzleType != PuzzleType::CUSTOM && !pyramidColon)) {
        engine::Log::error("Board of {}: no template for {}; nothing is built.",
                           gameObject().name(), puzzleObjectName(puzzleObject));
        return false;
    }
    return true;
}

void PyramidGenerator::placeCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        return;
    }
    Transform& ct = cam->transform();
    // The lists start at depth 2, so depth 5 reads entry 3; a hand-laid board with a smaller depth
    // reads entry 0.
    size_t at = static_cast<size_t>(std::max(0, pyramidDepth - 2));
    auto pick = [&](const std::vector<Vec3>& list, const char* name) -> const Vec3* {
        if (at < list.size()) {
            return &list[at];
        }
        engine::Log::warn("{}: {} has no camera position for depth {}; the camera stays.",
                          gameObject().name(), name, pyramidDepth);
        return nullptr;
    };
    // The piece kind is tested before the level settings, so a pencil or bottle board takes its
    // list's position even on a custom level. Only the pencil and custom cases also set the
    // camera's turn; the others keep the one it has.
    if (puzzleObject == PuzzleObject::PENCIL) {
        if (const Vec3* p = pick(camPosListPencil, "camPosListPencil")) {
            ct.setPosition(*p);
            ct.setEulerAngles(Vec3(0, 0, 0));
        }
    } else if (puzzleObject == PuzzleObject::BOTTLE) {
        if (const Vec3* p = pick(camPosListBottle, "camPosListBottle")) {
            ct.setPosition(*p);
        }
    } else if (lvlSettings && lvlSettings->isCustomLevel) {
        ct.setPosition(lvlSettings->CameraPos);
        ct.setEulerAngles(lvlSettings->CameraEulerAngles);
    } else if (const Vec3* p = pick(camPosList, "camPosList")) {
        ct.setPosition(*p);
    }
}

// Sets the slot template, the piece template and parts of placementOffset, the vector subtracted
// from a slot's position to get its piece's. An axis not assigned for a kind keeps the value the
// component already had. A missing catalogue or a short colons list gives an empty reference,
// which setUp then reports.
void PyramidGenerator::chooseTemplates() {
    auto colon = [this](size_t i) {
        return i < colons.size() ? colons[i] : engine::Ref<GameObject>();
    };
    TriangleCalculator* cat = TriangleCalculator::instance.get();
    auto piece = [cat](engine::Ref<GameObject> TriangleCalculator::*field) {
        return cat ? cat->*field : engine::Ref<GameObject>();
    };
    bool custom = lvlSettings && lvlSettings->isCustomLevel;
    switch (puzzleObject) {
        case PuzzleObject::CUBE:
            pyramidColon = colon(0);
            pyramidPuzzlePiece = piece(&TriangleCalculator::pencil);
            if (custom) {
                placementOffset.x = 0;
            }
            break;
        case PuzzleObject::HEXAGON:
            pyramidColon = colon(2);
            pyramidPuzzlePiece = piece(&TriangleCalculator::hexagonPencil);
            placementOffset.z = 0.7f;
            break;
        case PuzzleObject::PENCIL:
            pyramidColon = colon(3);
            pyramidPuzzlePiece = piece(&TriangleCalculator::pencilCap);
            placementOffset.x = 0;
            placementOffset.z = 0.7f;
            break;
        case PuzzleObject::BOTTLE:
            pyramidColon = colon(1);
            pyramidPuzzlePiece = piece(&TriangleCalculator::bottleCap);
            placementOffset.x = 0;
            placementOffset.z = 1;
            break;
        default: {
            pyramidColon = colon(2);
            // The order must follow PuzzleObject from PASTEL on, because the index is the distance
            // from it: NAIL is 6 and PASTEL 4, so index 2 picks WoodNail.
            static constexpr engine::Ref<GameObject> TriangleCalculator::*kRest[] = {
                &TriangleCalculator::PastelPen,     &TriangleCalculator::LightBulb,
                &TriangleCalculator::WoodNail,      &TriangleCalculator::woodScrew,
                &TriangleCalculator::woodScrewFlat, &TriangleCalculator::torus};
            size_t k =
                static_cast<size_t>(puzzleObject) - static_cast<size_t>(PuzzleObject::PASTEL);
            if (k < std::size(kRest)) {
                pyramidPuzzlePiece = piece(kRest[k]);
            }
            placementOffset.z = 0;
            break;
        }
    }
}

// Measures the template in world space, so its own scale and turn count. It needs chooseTemplates
// to have run; without a template or renderer the spacing falls back to 1.
float PyramidGenerator::slotSize(bool useWidth) const {
    auto* r = pyramidColon ? pyramidColon->getComponent<engine::MeshRenderer>() : nullptr;
    if (!r) {
        return 1.0f;
    }
    Vec3 size = r->worldBounds().size();
    return useWidth ? size.x : size.y;
}

// Adds one entry each to pyramidCubeList, pens_, slotAt_ and slotTurn_, so that one index means
// the same slot in all four. A slot without a PenSlot still adds a null to pens_ to keep them
// aligned.
GameObject* PyramidGenerator::cloneSlot(const GameObject& tmpl, const Vec3& pos) {
    // Every slot hangs under the board, which stays put while it is laid out: its matrices are
    // taken once, and each slot's world position goes to local (and back) through them, the same
    // products setPosition and position() would make.
    if (!boardFrame_) {
        boardFrame_.emplace(transform().localToWorld(), transform().worldToLocal());
    }
    GameObject* slot = engine::Engine::get().clone(tmpl, &transform(), false);
    Transform& st = slot->transform();
    st.setLocalPosition(boardFrame_->second.multiplyPoint3x4(pos));
    // The turn is kept for one template at a time. Bottle pyramids use another template for each
    // row, so the first slot of a new row works it out again.
    if (slotTurnKept_ && slotTurnKept_->tmpl == &tmpl) {
        // What setRotation(template's rotation) and eulerAngles() gave the first such slot.
        st.setLocalRotation(slotTurnKept_->local);
    } else {
        st.setRotation(tmpl.transform().rotation());
        slotTurnKept_ = SlotTurn{&tmpl, st.localRotation(), st.eulerAngles()};
    }
    pyramidCubeList.emplace_back(slot);
    pens_.push_back(slot->getComponent<PenSlot>());
    slotAt_.push_back(boardFrame_->first.multiplyPoint3x4(st.localPosition()));
    slotTurn_.push_back(slotTurnKept_->euler);
    return slot;
}

// Adds the piece and its Draggable, or null, at the same index of pencilList and drags_. Passing
// no template picks the one chosen for the piece kind.
GameObject* PyramidGenerator::clonePiece(const Vec3& pos, const Vec3& euler,
                                         const GameObject* tmpl) {
    if (!tmpl) {
        tmpl = pyramidPuzzlePiece.get();
    }
    GameObject* piece = engine::Engine::get().clone(*tmpl, pos, rotationOf(euler), nullptr);
    pencilList.emplace_back(piece);
    drags_.push_back(piece->getComponent<Draggable>());
    return piece;
}

// Expects the labels at children 1 and 2. A missing child, or a row past the end of a list, leaves
// the template's text or colour as it is.
void PyramidGenerator::writeLabels(GameObject& piece, size_t row, bool colour) {
    Transform& t = piece.transform();
    auto label = [&t](int child) -> engine::WorldText* {
        return child < t.childCount()
                   ? t.child(child)->gameObject().getComponent<engine::WorldText>()
                   : nullptr;
    };
    engine::WorldText* l1 = label(1);
    engine::WorldText* l2 = label(2);
    if (l1 && row < penText.size()) {
        l1->setText(penText[row]);
    }
    if (l2 && row < penText2.size()) {
        l2->setText(blanksToLines(penText2[row]));
    }
    if (colour && row < textColorList.size()) {
        if (l1) {
            l1->color = textColorList[row];
        }
        if (l2) {
            l2->color = textColorList[row];
        }
    }
}

// The static empty list lets this return a reference even without a catalogue; its size of 0 then
// fails CreatePyramid's length check.
const std::vector<engine::Ref<GameObject>>& PyramidGenerator::bottles() const {
    static const std::vector<engine::Ref<GameObject>> kNone;
    TriangleCalculator* cat = TriangleCalculator::instance.get();
    return cat ? cat->bottles : kNone;
}

const std::vector<engine::Ref<GameObject>>& PyramidGenerator::bottleCaps() const {
    static const std::vector<engine::Ref<GameObject>> kNone;
    TriangleCalculator* cat = TriangleCalculator::instance.get();
    return cat ? cat->bottleCaps : kNone;
}

// The grid builders index these lists by row without further checks, so each needs at least one
// entry for each row. The cast relies on setUp having refused depths below 2.
bool PyramidGenerator::rowListsLongEnough(const char* what) const {
    size_t need = static_cast<size_t>(pyramidDepth);
    if (colorList.size() < need || textColorList.size() < need || penText.size() < need ||
        penText2.size() < need) {
        engine::Log::error("{} of depth {} on {} needs {} colours, text colours and texts.", what,
                           pyramidDepth, gameObject().name(), need);
        return false;
    }
    return true;
}

// Links piece and slot in both directions and marks the slot taken, which also switches its
// collider off. With an offset of (0, 0, 0.7), a slot at z 5 gets its piece at z 4.3.
void PyramidGenerator::seat(GameObject& piece, Draggable* drag, Transform& slot,
                            const Vec3& slotPosition, PenSlot* pen, const Vec3& euler) {
    if (drag) {
        drag->prevSlot = &slot;
    }
    if (pen) {
        pen->setFree(false);
        pen->innerDraggable = drag;
    }
    piece.transform().setPosition(slotPosition - placementOffset);
    piece.transform().setRotation(rotationOf(euler));  // as setEulerAngles(euler)
}

// Remembers only the last conversion, which pays off because neighbouring pieces often share a
// turn. The reference points into that memory, so use it before calling again with other angles.
// The comparison is bit by bit: 0 and -0 count as different and merely cost a new conversion.
const Quat& PyramidGenerator::rotationOf(const Vec3& euler) {
    if (!turnKept_ || std::memcmp(&turnKept_->euler, &euler, sizeof euler) != 0) {
        turnKept_ = Turn{euler, Quat::fromEuler(euler)};
    }
    return turnKept_->rotation;
}

void PyramidGenerator::reserveBoard(size_t slots) {
    pyramidCubeList.reserve(slots);
    pencilList.reserve(slots);
    pens_.reserve(slots);
    drags_.reserve(slots);
    slotAt_.reserve(slots);
    slotTurn_.reserve(slots);
    penSlotList.reserve(static_cast<size_t>(std::max(pyramidDepth, 0)));
}

// Puts piece k into slot k, except that the last piece goes to the holding slot. A pyramid of
// depth 3 has 6 slots and 6 pieces: the first five fill slots 0 to 4, the sixth waits in the
// holding slot and slot 5 gets none. The turn callback receives a null slot for the holding slot,
// and may return nullopt to keep the piece's present turn.
void PyramidGenerator::mixAndSeat(
    bool tutorial, const std::function<std::optional<Vec3>(Transform*, const Vec3&)>& turn) {
    size_t count = pencilList.size();
    // The pieces' order is mixed through their indices, so the Draggables found when they were
    // made follow them (the shuffle draws the same numbers for a list of the same length).
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    if (tutorial) {
        // startTutorial reverses pencilList itself, so only the indices are reversed here;
        // reversing the pieces again would pair them with the wrong Draggables.
        startTutorial();
        std::reverse(order.begin(), order.end());
    } else {
        framework::Extensions::Shuffle(order);
        std::vector<engine::Ref<GameObject>> mixed;
        mixed.reserve(count);
        for (size_t i : order) {
            mixed.push_back(pencilList[i]);
        }
        pencilList = std::move(mixed);
    }
    // A scratch list is used only when it has one entry for each item. Hand-laid boards do not
    // fill slotTurn_, so their turns are read from the slots.
    const bool knownDrags = drags_.size() == count;
    const bool knownPens = pens_.size() == pyramidCubeList.size();
    const bool knownAt = slotAt_.size() == pyramidCubeList.size();
    const bool knownTurn = slotTurn_.size() == pyramidCubeList.size();
    for (size_t k = 0; k < count; ++k) {
        GameObject& piece = *pencilList[k];
        Draggable* drag = knownDrags ? drags_[order[k]] : piece.getComponent<Draggable>();
        const bool hold = k + 1 == count;
        Transform* slot = hold ? emptyArea.get() : &pyramidCubeList[k]->transform();
        PenSlot* pen = !hold && knownPens ? pens_[k] : slot->gameObject().getComponent<PenSlot>();
        // The zero turn given for the holding slot is a filler; a callback must test for the null
        // slot before using it.
        const Vec3 slotTurn = hold ? Vec3() : knownTurn ? slotTurn_[k] : slot->eulerAngles();
        std::optional<Vec3> euler = turn(hold ? nullptr : slot, slotTurn);
        const Vec3 at = !hold && knownAt ? slotAt_[k] : slot->position();
        seat(piece, drag, *slot, at, pen, euler ? *euler : piece.transform().eulerAngles());
    }
    forgetBuildScratch();
}

void PyramidGenerator::forgetBuildScratch() {
    drags_.clear();
    pens_.clear();
    slotAt_.clear();
    slotTurn_.clear();
    boardFrame_.reset();
    slotTurnKept_.reset();
}

// Lays rows that shrink by one slot as y rises: depth 3 gives 3, 2 and 1 slots, 6 in all. Each row
// has one colour and one pair of texts, taken at the row's index.
void PyramidGenerator::CreatePyramid() {
    const bool bottle = puzzleObject == PuzzleObject::BOTTLE;
    const bool pencil = puzzleObject == PuzzleObject::PENCIL;
    const bool hexagon = puzzleObject == PuzzleObject::HEXAGON;
    if (!rowListsLongEnough("A pyramid")) {
        return;
    }
    size_t depth = static_cast<size_t>(pyramidDepth);
    if (bottle && (bottles().size() < depth || bottleCaps().size() < depth)) {
        engine::Log::error("A bottle pyramid of depth {} needs {} bottles and caps.", pyramidDepth,
                           depth);
        return;
    }
    // The same spacing serves columns and rows. It is the slot's height, except that hexagons use
    // their width, and both hexagons and bottles are drawn in to nine tenths.
    float s = bottle ? 0.9f * slotSize(false) : hexagon ? 0.9f * slotSize(true) : slotSize(false);
    pyramidCenterPos = transform().position();
    const Vec3 c = pyramidCenterPos;
    pyramidStep = pyramidDepth;
    reserveBoard(static_cast<size_t>(pyramidDepth) * static_cast<size_t>(pyramidDepth + 1) / 2);
    const float pieceSign = (bottle || pencil) ? 1.0f : -1.0f;
    for (int r = 0; r < pyramidDepth; ++r) {
        int n = pyramidStep;
        // Whole slots either side of the middle one (odd rows) or of the middle gap (even rows).
        const int sideSlots = n % 2 == 1 ? (n - 1) / 2 : n / 2 - 1;
        // Half the row's width, from its centre to the middle of its first slot. With a spacing of
        // 1, 3 slots give 1 and stand at -1, 0 and 1; 4 slots give 1.5 and stand at -1.5, -0.5,
        // 0.5 and 1.5.
        float w = (n % 2 == 1) ? s * static_cast<float>(sideSlots)
                               : s / 2 + s * static_cast<float>(sideSlots);
        std::vector<engine::Ref<PenSlot>> row;
        row.reserve(static_cast<size_t>(n));
        float y = c.y + s * static_cast<float>(pyramidDepth - n);
        size_t ri = static_cast<size_t>(r);
        for (int i = 0; i < n; ++i) {
            const GameObject& slotTmpl = bottle ? *bottles()[ri] : *pyramidColon;
            GameObject* slot =
                cloneSlot(slotTmpl, Vec3(c.x - w + s * static_cast<float>(i), y, c.z));
            const GameObject* pieceTmpl = bottle ? bottleCaps()[ri].get() : nullptr;
            // The piece is made at the slot cloneSlot has just added, so the back entries are that
            // slot's. Its final place comes from mixAndSeat.
            GameObject* piece =
                clonePiece(slotAt_.back() - placementOffset, slotTurn_.back() * pieceSign, pieceTmpl);
            // Bottles and caps are not tinted, so their colour for the solved check comes straight
            // from colorList below. Other kinds tint material 0 on hexagons and material 1 on the
            // rest.
            if (!bottle) {
                setMainColor(*slot, 0, colorList[ri]);
                setMainColor(*piece, hexagon ? 0 : 1, colorList[ri]);
            }
            writeLabels(*piece, ri, true);
            PenSlot* pen = pens_.back();
            if (pen) {
                pen->color = colorList[ri];
            }
            if (Draggable* drag = drags_.back()) {
                drag->penColor = bottle ? colorList[ri] : mainColor(*piece, hexagon ? 0 : 1);
            }
            row.emplace_back(pen);
        }
        penSlotList.push_back(std::move(row));
        --pyramidStep;
    }

    // The first slot's turn stands in for the holding slot's, so the waiting piece faces the way
    // the board's pieces do. Bottle caps all share one turn derived from it.
    Vec3 e0 = pyramidCubeList.front()->transform().eulerAngles();
    Vec3 bottleEuler(-e0.x, 180, -e0.z);
    mixAndSeat(isTutorial, [&](Transform* slot, const Vec3& slotEuler) {
        if (bottle) {
            return bottleEuler;
        }
        if (!slot) {
            return e0 * pieceSign;
        }
        return pencil ? slotEuler : slotEuler * -1.0f;
    });
    // Set only once every piece is seated, since onFirstFrame takes it as leave to fit the lens.
    built_ = true;
}

// Lays depth rows of depth slots, each row in one colour. Unlike the pyramid, it uses the one slot
// template for bottles too.
void PyramidGenerator::CreateCube() {
    const bool bottle = puzzleObject == PuzzleObject::BOTTLE;
    const bool pencil = puzzleObject == PuzzleObject::PENCIL;
    const bool hexagon = puzzleObject == PuzzleObject::HEXAGON;
    if (!rowListsLongEnough("A square board")) {
        return;
    }
    float s = bottle ? 0.9f * slotSize(false) : slotSize(false);
    pyramidCenterPos = transform().position();
    const Vec3 c = pyramidCenterPos;
    pyramidStep = pyramidDepth;
    reserveBoard(static_cast<size_t>(pyramidDepth) * static_cast<size_t>(pyramidDepth));
    // The material that carries the piece's colour; the tint and the penColor read back from it
    // must use the same index.
    const int tint = (hexagon || bottle) ? 0 : 1;
    for (int r = 0; r < pyramidDepth; ++r) {
        std::vector<engine::Ref<PenSlot>> row;
        row.reserve(static_cast<size_t>(pyramidDepth));
        // pyramidStep drops by one after each row, so the difference is the row number: the third
        // row lies two spacings above the first.
        float y = c.y + s * static_cast<float>(pyramidDepth - pyramidStep);
        float x0 = c.x - 2 * s;
        size_t ri = static_cast<size_t>(r);
        for (int j = 0; j < pyramidDepth; ++j) {
            GameObject* slot =
                cloneSlot(*pyramidColon, Vec3(x0 + s * static_cast<float>(j), y, c.z));
            GameObject* piece = clonePiece(slotAt_.back() - placementOffset,
                                           slotTurn_.back() * (pencil ? 1.0f : -1.0f));
            engine::MeshRenderer* slotLook = rendererOf(*slot);
            engine::MeshRenderer* pieceLook = rendererOf(*piece);
            setMainColor(slotLook, 0, colorList[ri]);
            setMainColor(pieceLook, tint, colorList[ri]);
            writeLabels(*piece, ri, true);
            PenSlot* pen = pens_.back();
            if (pen) {
                // The colours are read back from the materials just tinted, so slot and piece
                // compare by what they show.
                pen->color = mainColor(slotLook, 0);
            }
            if (Draggable* drag = drags_.back()) {
                drag->penColor = mainColor(pieceLook, tint);
            }
            row.emplace_back(pen);
        }
        penSlotList.push_back(std::move(row));
        --pyramidStep;
    }

    // The holding slot's piece keeps the turn it was made with.
    mixAndSeat(isTutorial, [](Transform* slot, const Vec3& slotEuler) -> std::optional<Vec3> {
        if (!slot) {
            return std::nullopt;
        }
        return slotEuler * -1.0f;
    });
    built_ = true;
}

// Works from slots already in pyramidCubeList, whose PenSlot colours decide the pieces' colours;
// the grid builders go the other way and colour both from colorList.
void PyramidGenerator::CreateCustomPuzzle() {
    const LevelSettings* ls = lvlSettings.get();
    const bool custom = ls && ls->isCustomLevel;
    const bool hexLevel = ls && ls->isHexagonLevel;
    const bool screwLevel = ls && ls->isScrewLevel;
    const bool textPen = ls && ls->isTextPenLevel;
    if (pyramidCubeList.empty()) {
        engine::Log::error("Hand-laid board {} has no slots.", gameObject().name());
        return;
    }
    std::vector<engine::Ref<PenSlot>> all;
    pens_.clear();
    for (auto& s : pyramidCubeList) {
        pens_.push_back(s ? s->getComponent<PenSlot>() : nullptr);
        all.emplace_back(pens_.back());
    }
    // All slots go in as a single row, which is enough for CheckSlots because it only visits each
    // slot.
    penSlotList.push_back(all);

    // How many consecutive pieces share one text. Normally it is 8; a hexagon level splits its
    // slots into eight groups, so 48 slots give 6, with pieces 0 to 5 on text 0 and 6 to 11 on
    // text 1.
    int a = hexLevel ? static_cast<int>(pyramidCubeList.size()) / 8 : 8;
    size_t t = 0;
    int g = 0;
    const PuzzleObject kind = puzzleObject;
    const bool tintZero = kind == PuzzleObject::HEXAGON || kind == PuzzleObject::BOTTLE ||
                          kind == PuzzleObject::PASTEL || kind == PuzzleObject::BULB ||
                          kind == PuzzleObject::TORUS || screwLevel;
    for (size_t i = 0; i < pyramidCubeList.size(); ++i) {
        GameObject& slot = *pyramidCubeList[i];
        slotAt_.push_back(slot.transform().position());
        // The zero turn is provisional; mixAndSeat sets the real one from the slot the piece ends
        // up in.
        GameObject* piece = clonePiece(slotAt_.back() - placementOffset, Vec3());
        if (kind == PuzzleObject::CUBE) {
            Transform& pt = piece->transform();
            auto label = [&pt](int child) -> engine::WorldText* {
                return child < pt.childCount()
                           ? pt.child(child)->gameObject().getComponent<engine::WorldText>()
                           : nullptr;
            };
            if (engine::WorldText* l1 = label(1); l1 && t < penText.size()) {
                l1->setText(penText[t]);
            }
            if (engine::WorldText* l2 = label(2); l2 && t < penText2.size()) {
                l2->setText(blanksToLines(penText2[t]));
            }
        }
        // Counted after the labels are written, so the piece that completes a group still has that
        // group's text.
        if (++g == a) {
            ++t;
            g = 0;
        }
        PenSlot* pen = pens_[i];
        Color c = pen ? pen->color : Color::white();
        Draggable* drag = drags_.back();
        if (tintZero) {
            setMainColor(*piece, 0, c);
            // Bulb and torus slots also show the target colour, on different materials; for the
            // other kinds here only the piece is tinted.
            if (kind == PuzzleObject::BULB) {
                setMainColor(slot, 1, c);
            } else if (kind == PuzzleObject::TORUS) {
                setMainColor(slot, 0, c);
            }
            if (drag) {
                drag->penColor = mainColor(*piece, 0);
            }
        } else {
            setMainColor(*piece, 1, c);
            if (drag) {
                drag->penColor = mainColor(*piece, 1);
            }
        }
    }

    // With 1 a piece takes its slot's turn, with -1 the negated angles, so a slot at (0, 90, 0)
    // gives (0, -90, 0).
    const float sign = (custom && (kind == PuzzleObject::HEXAGON || kind == PuzzleObject::PASTEL ||
                                   (textPen && hexLevel)))
                           ? 1.0f
                           : -1.0f;
    Transform& first = pyramidCubeList[0]->transform();
    // Hand-laid boards are always shuffled, even on the first run.
    mixAndSeat(false, [&](Transform* slot, const Vec3& slotEuler) {
        return (slot ? slotEuler : first.eulerAngles()) * sign;
    });
    built_ = true;
}

// The board is solved when every listed slot holds a piece of its colour; pieces of equal colour
// are interchangeable. The holding slot is not in penSlotList and has no say. Success also ends
// the tutorial for good, by storing 0 and hiding the hand.
bool PyramidGenerator::CheckSlots() {
    bool result = true;
    for (auto& row : penSlotList) {
        for (auto& slot : row) {
            if (!slot || !slot->innerDraggable) {
                result = false;
            } else {
                result = result && PenSlot::sameColor(slot->color, slot->innerDraggable->penColor);
            }
        }
    }
    if (result) {
        engine::PrefStore::current().setInt("isTutorial", 0);
        isTutorial = false;
        if (tutorHand) {
            tutorHand->gameObject().setActive(false);
        }
    }
    return result;
}

// Switches the hand between pressed, tilted and at 0.8 of its size, and released. The press
// multiplies the current scale, so it relies on the release having brought it back to 1.
void PyramidGenerator::HandPulse(Transform& hand, bool& isClicked) {
    if (isClicked) {
        engine::Tweens::scale(hand, Vec3(1, 1, 1), 0.1f);
        engine::Tweens::rotate(hand, Vec3(0, 0, 0), 0.1f);
    } else {
        engine::Tweens::scale(hand, hand.localScale() * 0.8f, 0.1f);
        engine::Tweens::rotate(hand, Vec3(0, 0, 30), 0.1f);
    }
    isClicked = !isClicked;
}

// Moves the hand back and forth between two world points, each leg taking the given seconds. The
// points are kept in handLoop_ so that reframeHand can project them again. The hand starts
// pressed, which is why the beat starts as true: the first leg's end releases it and the next
// presses again.
void PyramidGenerator::loopHand(const Vec3& from, const Vec3& to, float seconds) {
    engine::Camera* cam = engine::Camera::main();
    if (!tutorHand || !cam) {
        return;
    }
    Transform& hand = *tutorHand;
    handLoop_ = HandLoop{from, to, seconds};
    engine::Tweens::scale(hand, hand.localScale() * 0.8f, 0.1f);
    engine::Tweens::rotate(hand, Vec3(0, 0, 30), 0.1f);
    hand.setPosition(cam->worldToScreenPoint(from));
    // Each tutorial step keeps its own beat, shared with the loop's step callbacks.
    auto isClicked = std::make_shared<bool>(true);
    // The loop has no end of its own, so its callback checks this reference before touching the
    // hand.
    engine::Ref<Transform> handRef(&hand);
    engine::Tweens::move(hand, cam->worldToScreenPoint(to), seconds)
        .ease(engine::Ease::Linear)
        .loops(-1, engine::LoopType::Yoyo)
        .onStepComplete([handRef, isClicked] {
            if (handRef) {
                HandPulse(*handRef, *isClicked);
            }
        });
}

// Call this after the camera or its lens changes, since a running loop keeps its old screen
// points. Without a visible hand or an earlier loop it does nothing.
void PyramidGenerator::reframeHand() {
    if (!tutorHand || !tutorHand->gameObject().activeInHierarchy() || !handLoop_) {
        return;
    }
    Transform& hand = *tutorHand;
    engine::Tweens::system().killTarget(&hand);
    // Killing the tweens can leave the hand half pressed; without this reset loopHand would shrink
    // it again, from 0.8 to 0.64.
    hand.setLocalScale(Vec3(1, 1, 1));
    hand.setLocalEulerAngles(Vec3(0, 0, 0));
    // A copy, because loopHand takes the points by reference and overwrites handLoop_.
    HandLoop loop = *handLoop_;
    loopHand(loop.from, loop.to, loop.seconds);
}

// Must run before the pieces are seated, as it reads where piece 2 was made. With 3 slots,
// reversing puts the piece made at slot 0 at index 2, so the hand goes from slot 0 to slot 2, the
// one left empty. Once seated, that piece would be in the holding slot and the path would start
// there.
void PyramidGenerator::startTutorial() {
    if (tutorHand) {
        tutorHand->gameObject().setActive(true);
    }
    std::reverse(pencilList.begin(), pencilList.end());
    if (pencilList.size() < 3 || pyramidCubeList.size() < 3) {
        return;
    }
    Transform& p2 = pencilList[2]->transform();
    // The depth of child 3, or the piece's own if it has none, serves both ends of the path.
    float z = p2.childCount() > 3 ? p2.child(3)->position().z : p2.position().z;
    Vec3 a(p2.position().x, p2.position().y, z);
    Vec3 s2 = pyramidCubeList[2]->transform().position();
    // Only stored here; onFirstFrame starts the loop once the lens is fitted.
    firstHandStep_.emplace(a, Vec3(s2.x, s2.y, z));
}

// The second step leads from the holding slot to slot 0, which the first step empties on a board
// of 3 slots. It runs at once, as the lens is fitted by then, and takes 1 second a leg instead of
// 0.5.
void PyramidGenerator::tutor2() {
    if (!emptyArea || pencilList.size() < 3 || pyramidCubeList.empty()) {
        return;
    }
    Transform& p2 = pencilList[2]->transform();
    float z = p2.childCount() > 3 ? p2.child(3)->position().z : p2.position().z;
    Vec3 e = emptyArea->position();
    Vec3 s0 = pyramidCubeList[0]->transform().position();
    loopHand(Vec3(e.x, e.y, z), Vec3(s0.x, s0.y, z), 1.0f);
}

}  // namespace game
