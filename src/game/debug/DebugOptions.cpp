/*
 * Each level action works on a zero-based level number in the preference store: it writes the new
 * number, asks the panel to close, then reloads the active scene. The write comes first so that
 * the reloaded scene finds the new number. The target level has its own key and is one-based. The
 * panel's controls call back into this object, so it must outlive them.
 */
#include "game/debug/DebugOptions.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "game/level/LevelManager.h"
#include "platform/DebugPanel.h"

namespace game {

namespace {

engine::PrefStore& store() {
    return engine::PrefStore::current();
}

// Stores the level number and the shown number together, as the level pages do.
void storeLevel(int level) {
    store().setInt("currentLevel", level);
    store().setInt("currentLevelText", level);
}

}  // namespace

DebugOptions& DebugOptions::Current() {
    static DebugOptions current;
    return current;
}

void DebugOptions::OnPropertyChanged(std::string_view propertyName) {
    // A listener must not add to or clear PropertyChanged while it is being called, as that would
    // invalidate this loop's iterators.
    for (auto& listener : PropertyChanged) {
        if (listener) {
            listener(propertyName);
        }
    }
}

void DebugOptions::closePanel() {
    if (engine::Engine::exists()) {
        if (auto* panel = engine::Engine::get().findModule<platform::DebugPanel>()) {
            panel->requestClose();
        }
    }
}

void DebugOptions::reload() {
    engine::Engine& e = engine::Engine::get();
    e.loadScene(e.activeSceneIndex());
}

void DebugOptions::PrevLevel() {
    int level = store().getInt("currentLevel", 0);
    // Level 0 is the first, so there is nothing to step back to.
    if (level == 0) {
        return;
    }
    storeLevel(engine::Saturating::add(level, -1));
    closePanel();
    reload();
}

void DebugOptions::NextLevel() {
    int level = store().getInt("currentLevel", 0);
    LevelManager* lm = LevelManager::Instance.get();
    // Levels are counted as the children of levelsParent: with 10 children, level 9 is the last
    // and stays put.
    int count = lm && lm->levelsParent ? lm->levelsParent->transform().childCount() : 0;
    if (level == count - 1) {
        return;
    }
    storeLevel(engine::Saturating::increment(level));
    closePanel();
    reload();
}

int DebugOptions::TargetLevel() const {
    // Reading has a side effect: an unset or zero target is stored as 1, so the panel shows a
    // valid level from the start.
    if (store().getInt("TargetLevel", 0) == 0) {
        store().setInt("TargetLevel", 1);
    }
    return store().getInt("TargetLevel", 1);
}

void DebugOptions::setTargetLevel(int value) {
    // Only the lower bound is kept here; the upper one, 20, is just the range given to the panel.
    store().setInt("TargetLevel", std::max(value, 1));
}

void DebugOptions::GoTargetLevel() {
    int target = store().getInt("TargetLevel", 0);
    // Turns the one-based target into the stored number: target 5 stores 4, and an unset target
    // stores 0.
    storeLevel(target != 0 ? engine::Saturating::add(target, -1) : 0);
    closePanel();
    reload();
}

void DebugOptions::RestartScene() {
    closePanel();
    reload();
}

void DebugOptions::ClearAllPreferences() {
    // This empties the current level and the target too, so later reads fall back to their
    // defaults.
    store().clear();
    closePanel();
    reload();
}

int DebugOptions::QualityLevel() const {
    return engine::Application::qualityLevel();
}

void DebugOptions::setQualityLevel(int value) {
    engine::Application::setQualityLevel(std::max(value, 0), true);
}

void DebugOptions::install(platform::DebugPanel& panel) {
    panel.page(kLevelPage)
        .addButton("PrevLevel", [this] { PrevLevel(); })
        .addButton("NextLevel", [this] { NextLevel(); })
        .addInt(
            "TargetLevel", [this] { return TargetLevel(); }, [this](int v) { setTargetLevel(v); },
            1, 20)
        .addButton("GoTargetLevel", [this] { GoTargetLevel(); });
    panel.page(kSettingsPage)
        .addButton("RestartScene", [this] { RestartScene(); })
        .addButton("ClearAllPreferences", [this] { ClearAllPreferences(); })
        .addInt(
            "QualityLevel", [this] { return QualityLevel(); },
            [this](int v) { setQualityLevel(v); }, 0, engine::Application::kMaxQuality);
}

}  // namespace game
