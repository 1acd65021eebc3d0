/*
 * Sells pillar levels and redraws the pillar and its label from the current level. Enabling and
 * each level change both go through refresh, so the view is rebuilt rather than patched.
 */
#include "scenes/showcase/ShowcaseUpgrade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/WorldText.h"
#include "scenes/showcase/ShowcaseStations.h"

namespace scenes {

void ShowcaseUpgrade::OnLevelUpgrade() {
    refresh();
}

void ShowcaseUpgrade::TryBuy() {
    const int32_t before = currentLevel();
    CheckForUpgrade();
    // Whatever kept the level from rising, an unchanged level counts as a refusal.
    if (currentLevel() == before) {
        ++refused;
    }
}

void ShowcaseUpgrade::refresh() {
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (engine::GameObject* b = blocks[i].get()) {
            // Level 2 shows blocks 0 and 1.
            b->setActive(static_cast<int32_t>(i) < currentLevel());
        }
    }
    if (engine::WorldText* t = label.get()) {
        std::string text = currentLevel() >= maxLevel ? maxedFormat : format;
        ShowcaseStations::fill(text, "{level}", std::to_string(currentLevel()));
        ShowcaseStations::fill(text, "{max}", std::to_string(maxLevel));
        ShowcaseStations::fill(text, "{price}", std::to_string(myPrice));
        t->setText(text);
    }
}

}  // namespace scenes
