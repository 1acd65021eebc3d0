/*
 * Compares the game manager's remaining seconds with the threshold every frame. Colours change
 * only when the warning flips, using the originals captured on the first frame to put them back,
 * while the pulse is recomputed from the clock.
 */
#include "game/screen/CountdownWarning.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"

namespace game {

void CountdownWarning::onFirstFrame() {
    if (text) {
        textColor_ = text->color();
    }
    if (fill) {
        fillColor_ = fill->color();
    }
}

void CountdownWarning::onFrame() {
    GameManager* gm = GameManager::Instance.get();
    // Zero is left out, so the warning ends when the time is up as well as when the game leaves
    // Started.
    const bool warn = gm && gm->isChallengeLevel && gm->MoveSecond > 0 &&
                      gm->MoveSecond <= kWarnAt && gm->_gameState == GameState::Started;
    if (warn != warned_) {
        warned_ = warn;
        if (text) {
            text->setColor(warn ? warning : textColor_);
        }
        if (fill) {
            fill->setColor(warn ? warning : fillColor_);
        }
    }
    if (text) {
        // Two beats a second, on unscaled time like the rest of the screen's motion.
        float beat =
            warn ? std::fabs(std::sin(engine::Time::unscaledElapsed() * 3.14159265f * 2.0f)) : 0.0f;
        // The beat runs from 0 to 1, so the scale swings between 1 and 1.18, and rests at 1
        // without a warning.
        float s = 1.0f + 0.18f * beat;
        text->transform().setLocalScale(engine::Vec3(s, s, 1.0f));
    }
}

}  // namespace game
