/*
 * Keeps a level's running state: its move limit or countdown, hints, diamonds and stars. Once the
 * first frame has set the limits, Draggable raises MoveCounter and calls UpdateMoveText in move
 * levels, while onFrame counts the seconds down in challenge levels; both can end in
 * LevelManager::GameOver. GetHint picks a slot and a piece, HintCreator shows the hand between
 * them, and the next drop in Draggable clears isHintActive.
 */
#include "game/level/GameManager.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/utility/GameData.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"
#include "game/level/KitPlayLink.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/RemoteInt.h"
#include "game/screen/UIManager.h"
#include "kestrio/mediation/KSMediation.h"

namespace game {

void GameManager::onCreate() {
    if (!Instance) {
        Instance = this;
    }
    KitPlayLink::install();
    engine::Time::setScale(framework::GameData::Instance().timeScale);
    totalDiamond = engine::PrefStore::current().getInt("totalDiamond", 0);
    hintRight = RemoteInt::get("HintCount", "1");
}

float GameManager::maxGameSecond() const {
    const LevelSettings* s = LevelManager::currentSettings();
    // Without settings the limit is 0, which is why callers test it before dividing by it.
    return s ? s->MaxGameSecond : 0.0f;
}

void GameManager::refreshHintButton() {
    if (hintLeftText) {
        // The count and the ad icon exclude each other: at 0 hints the icon takes the count's
        // place.
        hintLeftText->gameObject().setActive(hintRight != 0);
        hintLeftText->setText(std::to_string(hintRight));
    }
    if (hintAdIcon) {
        hintAdIcon->setActive(hintRight == 0);
    }
}

void GameManager::onFirstFrame() {
    refreshHintButton();
    pyramidGenerator = PyramidGenerator::instance;
    if (pyramidGenerator && (pyramidGenerator->puzzleType == PuzzleType::PYRAMID ||
                             pyramidGenerator->puzzleType == PuzzleType::CUBE)) {
        // Squared in 64 bits, so a large depth is narrowed at the end instead of overflowing;
        // depth 4 allows 16 moves.
        const int64_t d = pyramidGenerator->pyramidDepth;
        MaxMoveCount = engine::Saturating::narrow(d * d);
    }
    const LevelSettings* s = LevelManager::currentSettings();
    // Must follow the depth rule above, because a custom level's own MoveCount replaces that
    // result.
    if (s && s->isCustomLevel) {
        MaxMoveCount = s->MoveCount;
    }
    if (isChallengeLevel) {
        MoveSecond = maxGameSecond();
        if (moveLeftText) {
            moveLeftText->setText(countdownText(MoveSecond));
        }
        if (moveCountFill && maxGameSecond() != 0) {
            moveCountFill->setFillAmount(MoveSecond / maxGameSecond());
        }
    }
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->UpdateTotalDiamondText(totalDiamond);
    }
    if (!isChallengeLevel) {
        UpdateMoveText();
    }
}

std::string GameManager::countdownText(float seconds) {
    // For example, 125 seconds gives 2 minutes and a rest of 5, shown as "02:05".
    int minutes = static_cast<int>(seconds / 60);
    double rest = std::fmod(static_cast<double>(seconds), 60.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02ld", minutes, std::lround(rest));
    return buf;
}

void GameManager::onFrame() {
    secondCounter -= engine::Time::delta();
    // One tick passes per second of game time, and only in the Started state. The zero test ends
    // the ticking once the countdown has run out, so GameOver is not called again on later frames.
    if (secondCounter > 0 || MoveSecond == 0 || _gameState != GameState::Started) {
        return;
    }
    MoveSecond -= 1;
    passingTime += 1;
    if (moveLeftText) {
        moveLeftText->setText(countdownText(MoveSecond));
    }
    if (moveCountFill && maxGameSecond() != 0) {
        moveCountFill->setFillAmount(MoveSecond / maxGameSecond());
    }
    secondCounter = 1;
    // Each tick takes off exactly 1, so a countdown that starts on whole seconds lands on 0
    // precisely.
    if (MoveSecond == 0) {
        if (LevelManager* lm = LevelManager::Instance.get()) {
            lm->GameOver();
        }
    }
}

void GameManager::UpdateMoveText() {
    int32_t left = MaxMoveCount - MoveCounter;
    if (left >= 1) {
        if (moveLeftText) {
            moveLeftText->setText("You Have " + std::to_string(left) +
                                  " Move to Finish the Level!");
        }
        if (moveCountFill && MaxMoveCount != 0) {
            // With 20 moves allowed and 5 made, the bar stands at 0.75.
            moveCountFill->setFillAmount(1.0f - static_cast<float>(MoveCounter) /
                                                    static_cast<float>(MaxMoveCount));
        }
        return;
    }
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    // The last move may have solved the board. Draggable seats the piece before calling here, so
    // CheckSlots already sees it and a win on the final move is not turned into a loss.
    if (!gen || !gen->CheckSlots()) {
        if (LevelManager* lm = LevelManager::Instance.get()) {
            lm->GameOver();
        }
    }
}

void GameManager::GetHint() {
    // Cleared first, so a search that fails cannot leave the pair from an earlier hint behind.
    emptySlot = nullptr;
    randomPen = nullptr;
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    if (isHintActive || !gen) {
        return;
    }
    if (gen->tutorHand) {
        engine::Tweens::system().killTarget(gen->tutorHand.get());
    }
    std::vector<PenSlot*> candidates;
    for (auto& s : gen->pyramidCubeList) {
        if (PenSlot* p = s ? s->getComponent<PenSlot>() : nullptr) {
            candidates.push_back(p);
        }
    }
    // Added last, so both searches below prefer the slots of the board and turn to this one only
    // when none of them fits.
    if (PenSlot* hold =
            gen->emptyArea ? gen->emptyArea->gameObject().getComponent<PenSlot>() : nullptr) {
        candidates.push_back(hold);
    }
    for (PenSlot* p : candidates) {
        if (p->isEmpty && !p->isEmptySlot) {
            emptySlot = p;
            break;
        }
    }
    if (!emptySlot) {
        engine::Log::debug("null empty slot");
        return;
    }
    for (PenSlot* p : candidates) {
        Draggable* piece = p->innerDraggable.get();
        // The piece must match the empty slot's colour and not already sit in a slot of its own
        // colour, or the hint would undo a correct placement.
        if (piece && PenSlot::sameColor(piece->penColor, emptySlot->color) &&
            !PenSlot::sameColor(p->color, piece->penColor)) {
            randomPen = piece;
            break;
        }
    }
    if (!randomPen) {
        engine::Log::debug("null random pen");
        return;
    }
    // Reached only with both a slot and a piece found, so a failed search costs no hint and shows
    // no ad.
    if (hintRight >= 1) {
        HintCreator();
        hintRight -= 1;
    } else if (Kestrio::KSMediation::IsRewardedReady()) {
        // The callback runs when the ad reports back, by which time this manager may be gone; it
        // holds a Ref and tests it rather than using a raw pointer.
        engine::Ref<GameManager> self(this);
        Kestrio::KSMediation::ShowRewarded(
            [self](bool earned) {
                if (earned && self) {
                    self->HintCreator();
                }
            },
            "GetHintRewardedAd");
    } else {
        MakeAdNotReadyAlert();
    }
    refreshHintButton();
}

void GameManager::HintCreator() {
    PyramidGenerator* gen = PyramidGenerator::instance.get();
    if (!gen || !gen->tutorHand || !randomPen || !emptySlot) {
        return;
    }
    isHintActive = true;
    gen->tutorHand->gameObject().setActive(true);
    engine::Transform& pen = randomPen->transform();
    // Both ends of the hand's path share this one depth, taken from the piece's fourth child when
    // it has one, otherwise from the piece itself.
    float z = pen.childCount() > 3 ? pen.child(3)->position().z : pen.position().z;
    engine::Vec3 from = pen.position();
    engine::Vec3 to = emptySlot->transform().position();
    gen->loopHand(engine::Vec3(from.x, from.y, z), engine::Vec3(to.x, to.y, z), 0.5f);
}

void GameManager::MakeAdNotReadyAlert() {
    engine::Text* label = adnotready ? adnotready->getComponent<engine::Text>() : nullptr;
    if (!label) {
        return;
    }
    adnotready->setActive(true);
    engine::TweenSystem& tweens = engine::Tweens::system();
    // The fade targets the label and the move targets its transform, so each is stopped
    // separately. This comes before the reset below; otherwise a running tween would overwrite the
    // restored alpha and position.
    tweens.killTarget(label);
    tweens.killTarget(&label->transform());
    label->setAlpha(1);
    engine::Transform& t = label->transform();
    engine::Vec3 p = t.localPosition();
    t.setLocalPosition(engine::Vec3(p.x, 0, p.z));
    engine::Tweens::fade(*label, 0.0f, 2.0f);
    engine::Tweens::moveLocalY(t, 150.0f, 2.0f);
}

void GameManager::MoneyAdd(int32_t money) {
    collectedDiamond = engine::Saturating::add(collectedDiamond, money);
}

int32_t GameManager::CalculateStar() {
    float left, max;
    if (isChallengeLevel) {
        max = maxGameSecond();
        left = max - static_cast<float>(passingTime);
    } else {
        max = static_cast<float>(MaxMoveCount);
        left = static_cast<float>(MaxMoveCount - MoveCounter);
    }
    // Three stars need at least 20% of the limit left and two need 10%. With 20 moves allowed, 5
    // left gives 3 stars, 3 left gives 2, and 1 left gives 1.
    int32_t rating = left >= 0.2f * max ? 3 : left >= 0.1f * max ? 2 : 1;
    starCount = rating;
    if (stars) {
        // Child 0 is passed over: a rating of 2 turns on children 1 and 2, and the childCount test
        // stops the loop when there are fewer.
        for (int i = 1; i <= starCount && i < stars->childCount(); ++i) {
            stars->child(i)->gameObject().setActive(true);
        }
    }
    return rating;
}

}  // namespace game
