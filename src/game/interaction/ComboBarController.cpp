/*
 * Draws the combo bar from barRate and drains it each frame. A scoring drop in Draggable
 * reactivates the object, raises barRate by 0.2 and calls UpdateComboText.
 */
#include "game/interaction/ComboBarController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void ComboBarController::onCreate() {
    if (!instance) {
        instance = this;
    }
}

void ComboBarController::UpdateComboText() {
    ComboNum += 1;
    if (comboText) {
        comboText->setText("COMBO " + std::to_string(ComboNum) + "X");
    }
}

void ComboBarController::onFrame() {
    barRate = std::clamp(barRate, 0.0f, 1.0f);
    if (bar) {
        bar->setFillAmount(barRate);
    }
    if (indicator) {
        engine::Transform& it = indicator->transform();
        engine::Vec3 p = it.localPosition();
        // Maps the rate onto 500 units centred on 0: a rate of 0.75 puts the indicator at x 125.
        it.setLocalPosition(
            engine::Vec3(p.x, std::clamp(barRate * 500 - 250, -250.0f, 250.0f), p.z));
    }
    if (barRate > 0) {
        // A full bar lasts 8 seconds, 1 / 0.125.
        barRate -= 0.125f * engine::Time::delta();
    } else if (gameObject().activeInHierarchy()) {
        gameObject().setActive(false);
        barRate = 0;
        if (comboText) {
            comboText->setText("COMBO 1X");
        }
        // Back to 0, so the next UpdateComboText counts to 1.
        ComboNum = 0;
    }
}

}  // namespace game
