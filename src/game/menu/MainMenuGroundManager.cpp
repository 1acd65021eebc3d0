/*
 * Builds the challenge map's level list from the scene tree and keeps it in step with three stored
 * lists, where entry k belongs to button k. Creation reads the lists, gathers the buttons, grows
 * the lists to match and only then fills in each button. The first frame adds the price labels,
 * which need the UI manager's balance. After an unlock, LevelButton calls the save, price and
 * marking methods in turn; marking decides which level makes the offer, pricing how the offer
 * looks.
 */
#include "game/menu/MainMenuGroundManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/level/LevelManager.h"
#include "game/level/RemoteInt.h"
#include "game/menu/LevelButton.h"
#include "game/menu/MainMenuGround.h"
#include "game/menu/MainMenuUIManager.h"

namespace game {

namespace {

// The label of a child of t at index 0, when there is one.
engine::Text* firstChildLabel(const engine::Transform& t) {
    if (t.childCount() == 0) {
        return nullptr;
    }
    return t.child(0)->gameObject().getComponent<engine::Text>();
}

void setFirstChildLabel(const engine::Transform& t, const std::string& text) {
    if (engine::Text* label = firstChildLabel(t)) {
        label->setText(text);
    }
}

}  // namespace

void MainMenuGroundManager::setChildIcon(const engine::Transform& control,
                                         const std::string& sprite) {
    // Child 0 is the label and child 1 the icon, so a control with fewer than two children has no
    // icon to change; an empty name keeps the present picture.
    if (control.childCount() < 2 || sprite.empty()) {
        return;
    }
    if (auto* icon = control.child(1)->gameObject().getComponent<engine::Image>()) {
        icon->sprite = sprite;
    }
}

bool MainMenuGroundManager::readList(const char* key, std::string& json,
                                     std::vector<int32_t>& out) {
    json = engine::PrefStore::current().getString(key, "");
    out.clear();
    if (json.empty()) {
        return false;
    }
    if (!LevelManager::fromJson(json, out)) {
        // Only the game writes these; text it cannot read starts the list again with zeros
        // rather than stopping the menu.
        engine::Log::warn("Stored {} \"{}\" is not a list of whole numbers; starting it again.",
                          key, json);
        out.clear();
        return false;
    }
    return true;
}

void MainMenuGroundManager::onCreate() {
    if (!instance) {
        instance = this;
    }
    // Only this list's result is used later: when it is missing or unreadable, every level starts
    // locked, while completed marks and stars stay.
    bool hadActive = readList(kActiveKey, activeLevelsJson, ActiveLevels);
    readList(kCompletedKey, completedLevelsJson, CompletedLevels);
    readList(kStarsKey, starCountLevelJson, StarCount);
    isGemBarActivated = RemoteInt::get("isGemBarActive", "1") == 1;
    basePrice = RemoteInt::get("basePriceChllng", "200");

    grounds.clear();
    lvlButtons.clear();
    for (engine::Transform* child : transform().children()) {
        auto* ground = child->gameObject().getComponent<MainMenuGround>();
        if (!ground) {
            continue;
        }
        grounds.emplace_back(ground);
        if (!ground->ButtonsParent) {
            continue;
        }
        for (engine::Transform* b : ground->ButtonsParent->children()) {
            if (auto* button = b->gameObject().getComponent<LevelButton>()) {
                lvlButtons.emplace_back(button);
            }
        }
    }
    if (!hadActive) {
        // The first visit makes all three lists; results of challenges played before it (they
        // can be started without the map) are kept.
        ActiveLevels.clear();
    }
    // Must come before the loop below, which indexes all three lists by k without checking their
    // sizes.
    growLists(lvlButtons.size());

    bool offered = false;
    for (size_t k = 0; k < lvlButtons.size(); ++k) {
        LevelButton& b = *lvlButtons[k];
        int32_t level = static_cast<int32_t>(k + 1);
        // Prices rise in a straight line: with a base of 200, level 3 costs 600. A product too
        // large for the type is held at its limit instead of wrapping.
        b.neededGem = engine::Saturating::multiply(level, basePrice);
        b.isActive = ActiveLevels[k] == 1;
        b.isCompleted = CompletedLevels[k] == 1;
        b.starCount = StarCount[k];
        b.ReferenceIndex = level - 1;
        b.ReferenceLevel = level;
        if (b.lvlText) {
            b.lvlText->setText(std::to_string(level));
        }
        markButton(k, offered);
    }
}

void MainMenuGroundManager::growLists(size_t count) {
    struct List {
        const char* key;
        std::vector<int32_t>& values;
        std::string& json;
    };
    // The order the first visit stores them in.
    List lists[] = {{kActiveKey, ActiveLevels, activeLevelsJson},
                    {kStarsKey, StarCount, starCountLevelJson},
                    {kCompletedKey, CompletedLevels, completedLevelsJson}};
    for (List& l : lists) {
        // A list of 10 on a map of 12 gains two zeros and is written back; a list that is already
        // long enough is neither cut nor stored.
        if (l.values.size() >= count) {
            continue;
        }
        l.values.resize(count, 0);
        l.json = LevelManager::toJson(l.values);
        engine::PrefStore::current().setString(l.key, l.json);
    }
}

void MainMenuGroundManager::onFirstFrame() {
    manager = MainMenuUIManager::instance.get();
    CheckEnoughGem();
}

// A walk must start with offered false and go in map order, since the flag passes the single offer
// along. With completed {1, 1, 0, 0} and buttons 0 and 1 unlocked, button 2 gets the offer because
// entry 1 is completed, and button 3 does not. Once button 2 is unlocked but not yet completed, no
// button qualifies.
void MainMenuGroundManager::markButton(size_t k, bool& offered) {
    LevelButton& b = *lvlButtons[k];
    engine::GameObject* purchase = b.purchaseParent();
    if (b.isActive) {
        if (b.ButtonRenderer) {
            b.ButtonRenderer->material(0) = activeMat;
        }
        if (purchase) {
            purchase->setActive(false);
        }
    } else if (!offered && (k == 0 || CompletedLevels[k - 1] == 1)) {
        if (purchase) {
            purchase->setActive(true);
        }
        offered = true;
    }
    b.showState();
}

void MainMenuGroundManager::CheckEnoughGem() {
    // Without a UI manager the balance counts as 0, so any price above 0 shows the advert form.
    int32_t balance = manager ? manager->totalDiamond : 0;
    for (engine::Ref<LevelButton>& ref : lvlButtons) {
        if (!ref || !ref->purchaseButton) {
            continue;
        }
        LevelButton& b = *ref;
        engine::Transform& control = b.purchaseButton->transform();
        auto* image = control.gameObject().getComponent<engine::Image>();
        std::string price = std::to_string(b.neededGem);
        // The same comparison as in purchaseLevel, so the label matches the branch a tap takes.
        // With 500 diamonds and a base of 200, levels 1 and 2 show 200 and 400, while level 3 at
        // 600 reads FREE.
        if (balance < b.neededGem) {
            if (image) {
                image->sprite = rewardedSprite;
                image->setColor(rewardedColor);
            }
            setFirstChildLabel(control, kFreeText);
            setChildIcon(control, rewardedIcon);
            if (b.DeActivatedButton) {
                setFirstChildLabel(b.DeActivatedButton->transform(), price);
                if (isGemBarActivated) {
                    b.DeActivatedButton->setActive(true);
                }
            }
        } else {
            if (image) {
                image->sprite = purchaseSprite;
                image->setColor(purchaseColor);
            }
            setFirstChildLabel(control, price);
            setChildIcon(control, purchaseIcon);
        }
    }
}

void MainMenuGroundManager::CheckButtonsActive() {
    bool offered = false;
    for (size_t k = 0; k < lvlButtons.size(); ++k) {
        if (lvlButtons[k]) {
            markButton(k, offered);
        }
    }
}

void MainMenuGroundManager::SaveActiveLevels() {
    activeLevelsJson = LevelManager::toJson(ActiveLevels);
    engine::PrefStore::current().setString(kActiveKey, activeLevelsJson);
}

// Reads the offer back from the scene rather than from a stored flag; the first control found
// switched on wins.
int MainMenuGroundManager::offeredIndex() const {
    for (size_t k = 0; k < lvlButtons.size(); ++k) {
        if (!lvlButtons[k]) {
            continue;
        }
        engine::GameObject* p = lvlButtons[k]->purchaseParent();
        if (p && p->activeSelf()) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

}  // namespace game
