#include "game/interaction/Draggable.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/AudioManager.h"
#include "game/interaction/ComboBarController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/screen/UIManager.h"
#include "platform/Haptics.h"

namespace game {

using engine::Transform;
using engine::Vec3;

namespace {

PuzzleObject boardKind() {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    return gen ? gen->puzzleObject : PuzzleObject::CUBE;
}

const LevelSettings& settings() {
    static const LevelSettings kNone;
    const LevelSettings* s = LevelManager::currentSettings();
    return s ? *s : kNone;
}

// Pieces that are not being dragged wait out of the per-frame pass until a single touch begins,
// the only thing their per-frame hook answers then; the input the hook reads is the one sampled
// before this step, so every piece is back in its place in the pass before it would have looked.
struct IdlePieces : engine::EngineModule {
    std::vector<engine::Ref<Draggable>> pieces;

    void afterInput() override {
        if (pieces.empty()) {
            return;
        }
        engine::Engine& e = engine::Engine::get();
        const engine::Input& input = e.input();
        if (input.count() != 1 || input.frameTouches().front().phase != engine::TouchPhase::Began) {
            return;
        }
        for (const auto& p : pieces) {
            if (Draggable* d = p.get()) {
                e.setFrameHookIdle(d, false);
            }
        }
        pieces.clear();
    }
};

PenSlot* penOf(const engine::Ref<Transform>& t) {
    return t ? t->gameObject().getComponent<PenSlot>() : nullptr;
}

void playSound(int i) {
    AudioManager::Play(i);
}

// A piece that lands in its own colour says so: a quick swell and a click into place.
void landedCue(Transform& piece, const Vec3& restScale) {
    piece.setLocalScale(restScale);
    engine::Tweens::scale(piece, restScale * 1.18f, 0.12f)
        .ease(engine::Ease::OutSine)
        .loops(2, engine::LoopType::Yoyo);
    playSound(AudioManager::kPlace);
}

}  // namespace

void Draggable::onFirstFrame() {
    restScale_ = transform().localScale();
    switch (boardKind()) {
        case PuzzleObject::CUBE:
            if (settings().isCustomLevel) {
                placementOffset.x = 0;
            }
            break;
        case PuzzleObject::HEXAGON:
            placementOffset.z = 0.7f;
            break;
        case PuzzleObject::PENCIL:
            placementOffset.x = 0;
            placementOffset.z = 0.7f;
            break;
        case PuzzleObject::BOTTLE:
            placementOffset.x = 0;
            placementOffset.z = 1;
            break;
        default:
            placementOffset.x = 0;
            placementOffset.z = 0;
            break;
    }
}

void Draggable::onFrame() {
    // Every piece that is awake asks: the engine's input is read in place. One not dragged waits
    // out of the pass until a single touch begins (IdlePieces).
    const engine::Input& input = engine::Engine::get().input();
    if (input.count() == 1) {
        const engine::Touch& touch = input.frameTouches().front();
        pos = Vec3(touch.position.x, touch.position.y, 0);
        if (touch.phase == engine::TouchPhase::Began) {
            StartMove();
        }
        if (dragging) {
            if (touch.phase == engine::TouchPhase::Moved) {
                Move();
            }
            if (dragging && (touch.phase == engine::TouchPhase::Ended ||
                             touch.phase == engine::TouchPhase::Canceled)) {
                endDrag();
            }
        }
    } else if (dragging) {
        endDrag();
    }
    if (!dragging) {
        engine::Engine& e = engine::Engine::get();
        e.module<IdlePieces>().pieces.emplace_back(this);
        e.setFrameHookIdle(this, true);
    }
}

void Draggable::endDrag() {
    dragging = false;
    if (isMoving) {
        OnDraggingFinished();
    }
}

void Draggable::FinishMove() {
    endDrag();
}

bool Draggable::underFinger(const engine::Camera& cam, float z, Vec3& out) const {
    engine::Ray ray = cam.screenPointToRay(pos);
    if (ray.direction.z == 0.0f) {
        return false;
    }
    float t = (z - ray.origin.z) / ray.direction.z;
    out = Vec3(ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t, z);
    return true;
}

float Draggable::liftDepth() {
    const LevelSettings& s = settings();
    PuzzleObject kind = boardKind();
    if (kind == PuzzleObject::CUBE || kind == PuzzleObject::HEXAGON || s.isScrewLevel) {
        return (!s.isCustomLevel || s.isHexagonLevel || s.isScrewLevel) ? -6.55f : -7.0f;
    }
    if (kind == PuzzleObject::PASTEL || kind == PuzzleObject::BULB || kind == PuzzleObject::TORUS) {
        return -5.0f;
    }
    return -5.55f;
}

void Draggable::StartMove() {
    GameManager* gm = GameManager::Instance.get();
    if (gm && (gm->_gameState == GameState::GameOver || gm->_gameState == GameState::Win)) {
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        return;
    }
    // A press on a screen control (a button, a panel, the start overlay) is for the control,
    // not for the piece behind it.
    if (auto* ui = engine::Engine::get().findModule<engine::UiSystem>();
        ui && ui->pressStartedOnUi()) {
        return;
    }
    // Every piece asks about the same press: the first one casts, the rest reuse its ray and
    // its answer until something under the colliders moves (as the piece picked up does).
    engine::RayHit hit;
    // Whose piece was hit is asked before its tag: all but one of the pieces asking are not it.
    if (!engine::Engine::get().module<engine::Physics>().raycastKept(*cam, pos.xy(), hit) ||
        !hit.collider || hit.transform != &transform() ||
        hit.collider->gameObject().tag() != kPieceTag) {
        return;
    }
    playSound(0);
    platform::Haptics::play(platform::HapticPattern::Selection);
    engine::Tweens::system().killTarget(&transform());
    // A landing cue cut short must not leave the piece swollen.
    transform().setLocalScale(restScale_);

    isMoving = true;
    toDrag = hit.transform;
    if (settings().isScrewLevel) {
        transform().setEulerAngles(Vec3(0, 180, 0));
    }
    Transform& t = *toDrag;
    Vec3 p = t.position();
    t.setPosition(Vec3(p.x, p.y, liftDepth()));
    Vec3 under;
    if (underFinger(*cam, t.position().z, under)) {
        t.setPosition(under);
    }
    aimDropPointer(*cam);
    dragging = true;
    if (PenSlot* left = penOf(prevSlot)) {
        left->setFree(true);
    }
}

void Draggable::Move() {
    engine::Camera* cam = engine::Camera::main();
    Vec3 under;
    if (!toDrag || !cam || !underFinger(*cam, toDrag->position().z, under)) {
        return;
    }
    under.y = std::max(under.y, 0.7f);
    toDrag->setPosition(under);
    aimDropPointer(*cam);
}

void Draggable::aimDropPointer(const engine::Camera& cam) {
    // The pointer looks down the line from the eye through the piece, so the slot the player
    // sees behind a lifted piece is the slot it drops into, at any distance from the centre.
    Transform& t = transform();
    if (t.childCount() == 0) {
        return;
    }
    Transform& pointer = *t.child(0);
    // Read once: each read of a world position walks the parent chain.
    const Vec3 at = t.position();
    if (pointerReach_ <= 0) {
        pointerReach_ = (pointer.position() - at).length();
    }
    Vec3 dir = (at - cam.transform().position()).normalized();
    if (dir.length() == 0) {
        return;
    }
    pointer.setPosition(at + dir * pointerReach_);
    pointer.setRotation(engine::Quat::lookRotation(dir));
}

void Draggable::OnDraggingFinished() {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    GameManager* gm = GameManager::Instance.get();
    const LevelSettings& s = settings();

    if (gen && gen->isTutorial) {
        if (gen->tutorHand) {
            engine::Tweens::system().killTarget(gen->tutorHand.get());
        }
        gen->tutor2();
    }
    platform::Haptics::play(platform::HapticPattern::Selection);

    // The first thing straight ahead of the drop pointer: only a free slot takes the piece.
    PenSlot* target = nullptr;
    Transform& t = transform();
    Transform* pointer = t.childCount() > 0 ? t.child(0) : nullptr;
    engine::RayHit hit;
    if (pointer &&
        engine::Physics::cast(engine::Ray(pointer->position(), pointer->forward()), hit) &&
        hit.collider && hit.collider->gameObject().tag() != kPieceTag) {
        target = hit.collider->gameObject().getComponent<PenSlot>();
    }

    if (!target || !target->isEmpty) {
        currentSlot = prevSlot;
        if (PenSlot* back = penOf(prevSlot)) {
            back->setFree(false);
        }
    } else {
        currentSlot = &target->transform();
        PenSlot* old = penOf(prevSlot);
        if (old) {
            old->setFree(true);
            old->innerDraggable = nullptr;
        }
        prevSlot = currentSlot;
        target->setFree(false);
        target->innerDraggable = this;
        if (old != target) {
            ComboBarController* combo = ComboBarController::instance.get();
            bool comboMove = PenSlot::sameColor(target->color, penColor) &&
                             !(old && PenSlot::sameColor(old->color, target->color));
            if (PenSlot::sameColor(target->color, penColor)) {
                landedCue(t, restScale_);
            }
            if (comboMove) {
                playSound(AudioManager::kCombo);
            }
            if (combo) {
                if (comboMove) {
                    if (combo->barRate <= 0) {
                        combo->gameObject().setActive(true);
                    }
                    combo->barRate += 0.2f;
                    combo->UpdateComboText();
                    if (UIManager* ui = UIManager::Instance.get()) {
                        ui->GiveDiamond(combo->ComboNum, t.position());
                    }
                } else {
                    combo->barRate = 0;
                }
            }
            if (gm && !gm->isChallengeLevel) {
                gm->MoveCounter += 1;
                gm->UpdateMoveText();
            }
        }
    }

    if (currentSlot) {
        Vec3 slotPos = currentSlot->position();
        t.setPosition(Vec3(slotPos.x, slotPos.y, t.position().z));
    }

    if (gm && gm->isHintActive) {
        if (gen && gen->tutorHand) {
            engine::Tweens::system().killTarget(gen->tutorHand.get());
            gen->tutorHand->gameObject().setActive(false);
        }
        gm->isHintActive = false;
    }

    if (currentSlot) {
        Vec3 seated = currentSlot->position() - placementOffset;
        bool plain =
            !s.isCustomLevel || (!s.isHexagonLevel && (s.isTextPenLevel || s.isScrewLevel));
        engine::Tweens::move(t, seated, 0.5f);
        if (plain) {
            if (s.isScrewLevel) {
                engine::Tweens::rotate(t, t.eulerAngles() + Vec3(0, 0, 180), 0.5f,
                                       engine::RotationPath::RawEuler)
                    .ease(engine::Ease::Linear);
            }
        } else {
            engine::Tweens::rotate(t, currentSlot->eulerAngles(), 0.1f).ease(engine::Ease::Linear);
        }
    }

    if (gen && gen->CheckSlots()) {
        if (LevelManager* lm = LevelManager::Instance.get()) {
            lm->LevelCompleted();
        }
        if (gm) {
            gm->CalculateStar();
        }
    }
    playSound(1);
    isMoving = false;
}

}  // namespace game
