/*
 * Swings a needle between 30 and -30 degrees with two tweens that start each other, and turns its
 * angle into a marked text and a diamond offer as it goes. The offer is kept in rewardedGemAmount,
 * which the claim button's advert callback pays out through the UIManager. The font size of the
 * mark texts doubles as the record of which one is current.
 */
#include "game/screen/MultiplierCursor.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Saturating.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/screen/UIManager.h"
#include "kestrio/mediation/KSMediation.h"

namespace game {

void MultiplierCursor::onFirstFrame() {
    rotateClockWise();
}

void MultiplierCursor::rotateClockWise() {
    isClockWise = true;
    engine::Ref<MultiplierCursor> self(this);
    engine::Tweens::rotate(transform(), engine::Vec3(0, 0, 30), 1.0f)
        .ease(engine::Ease::Linear)
        .onComplete([self] {
            // The needle may be gone by the time the tween completes, so the Ref is tested before
            // the swing back starts.
            if (self) {
                self->rotateNonClockWise();
            }
        });
}

void MultiplierCursor::rotateNonClockWise() {
    isClockWise = false;
    engine::Ref<MultiplierCursor> self(this);
    engine::Tweens::rotate(transform(), engine::Vec3(0, 0, -30), 1.0f)
        .ease(engine::Ease::Linear)
        .onComplete([self] {
            if (self) {
                self->rotateClockWise();
            }
        });
}

void MultiplierCursor::ResetTextSizes() {
    for (auto& t : texts) {
        if (t) {
            t->fontSize = kPlainSize;
        }
    }
}

bool MultiplierCursor::marked(size_t index) const {
    // Exact comparison of floats works here because mark() assigns this same constant.
    return index < texts.size() && texts[index] && texts[index]->fontSize == kMarkedSize;
}

void MultiplierCursor::mark(size_t index, int32_t amount) {
    // Without this reset the previous text would keep the large size, and marked() would take it
    // for current on the needle's return, leaving the offer unchanged.
    ResetTextSizes();
    if (index < texts.size() && texts[index]) {
        texts[index]->fontSize = kMarkedSize;
    }
    if (gemText) {
        gemText->setText(std::to_string(amount));
    }
    rewardedGemAmount = amount;
}

void MultiplierCursor::onFrame() {
    GameManager* gm = GameManager::Instance.get();
    const int32_t c = gm ? gm->collectedDiamond : 0;
    // The ranges below expect angles from 0 to 360, so the negative half of the swing appears as
    // 330 to 360. With 12 diamonds, an angle of -15 reads as 345, which picks mark 3 and offers
    // 24.
    const float z = transform().eulerAngles().z;
    if (z >= 22 && z <= 30) {
        if (!marked(0)) {
            mark(0, c);
        }
    } else if (z >= 8 && z < 22) {
        if (!marked(1)) {
            mark(1, engine::Saturating::multiply(2, c));
        }
    } else if (isClockWise && z >= 352) {
        // On the way up the middle mark is set from 352 on. Between 0 and 8 no branch matches
        // then, so the mark and its offer simply stay.
        if (!marked(2)) {
            mark(2, engine::Saturating::multiply(5, c));
        }
    } else if (!isClockWise && z < 8) {
        // On the way down the middle mark is set below 8 and holds through 352 to 360, where again
        // no branch matches.
        mark(2, engine::Saturating::multiply(5, c));
    } else if (z >= 338 && z < 352) {
        if (!marked(3)) {
            mark(3, engine::Saturating::multiply(2, c));
        }
    } else if (z >= 330 && z < 338) {
        if (!marked(4)) {
            mark(4, c);
        }
    }
}

void MultiplierCursor::GetButton() {
    if (!Kestrio::KSMediation::IsRewardedReady()) {
        if (GameManager* gm = GameManager::Instance.get()) {
            gm->MakeAdNotReadyAlert();
        }
        return;
    }
    engine::Ref<MultiplierCursor> self(this);
    Kestrio::KSMediation::ShowRewarded(
        [self](bool earned) {
            if (!earned || !self) {
                return;
            }
            engine::Vec3 from;
            engine::Camera* cam = engine::Camera::main();
            if (cam && self->gemText) {
                engine::Vec3 p = self->gemText->transform().position();
                // GiveDiamond takes a world point and projects it back to the screen, so the
                // text's position goes through the camera first, at a depth of 10.
                from = cam->screenToWorldPoint(engine::Vec3(p.x, p.y, 10.0f));
            }
            if (UIManager* ui = UIManager::Instance.get()) {
                ui->GiveDiamond(self->rewardedGemAmount, from);
            }
            if (self->bar) {
                self->bar->setActive(false);
            }
            if (self->button) {
                self->button->setActive(false);
            }
            self->gameObject().setActive(false);
        },
        "ExtraGemRewardedAd");
}

}  // namespace game
