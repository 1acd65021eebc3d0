/*
 * Turns stored progress into the level object that is shown, and a win into the next stored
 * progress. onCreate reads the store, repairs or rejects what it finds and activates one child of
 * levelsParent; onFirstFrame then writes the captions. LevelCompleted and GameOver act only while
 * GameManager is in Started. A normal win goes through advanceProgression, whose stored type,
 * slots and steps the next onCreate reads back. A challenge scene takes its level from
 * ChallengeLevel instead, and its win goes to SaveChallengeCompletedData.
 */
#include "game/level/LevelManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/PyramidGenerator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/screen/UIManager.h"
#include "kestrio/services/KSEventAnalytics.h"
#include "platform/Haptics.h"

namespace game {

namespace {

// Negative and too large indices both give the fallback, so a level list shorter than the slots is
// not read past its end.
int32_t at(const std::vector<int32_t>& v, int32_t i, int32_t fallback = 0) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : fallback;
}

// A stored value held within the range the progression writes, with a word when it was not.
int32_t within(std::string_view what, int32_t v, int32_t lo, int32_t hi) {
    // The inner max matters because std::clamp is undefined when the upper bound lies below the
    // lower one.
    int32_t fitted = std::clamp(v, lo, std::max(lo, hi));
    if (fitted != v) {
        engine::Log::warn("Stored {} is {}, outside {}..{}; using {}.", what, v, lo,
                          std::max(lo, hi), fitted);
    }
    return fitted;
}

}  // namespace

const LevelSettings* LevelManager::currentSettings() {
    LevelManager* lm = Instance.get();
    return lm ? lm->levelSettings.get() : nullptr;
}

std::string LevelManager::levelNumber(int32_t zeroBased) {
    // Widened before adding, so a stored 2147483647 becomes "2147483648" instead of overflowing.
    return std::to_string(static_cast<int64_t>(zeroBased) + 1);
}

std::string LevelManager::caption(int32_t zeroBased) {
    return "Level " + levelNumber(zeroBased);
}

std::string LevelManager::toJson(const std::vector<int32_t>& values) {
    std::string s = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) {
            s += ',';
        }
        s += std::to_string(values[i]);
    }
    return s + "]";
}

bool LevelManager::fromJson(const std::string& text, std::vector<int32_t>& out) {
    // With exceptions off, malformed or empty text gives a discarded value, which fails the array
    // test below like any other non-array.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        return false;
    }
    std::vector<int32_t> values;
    for (const auto& e : j) {
        if (!e.is_number_integer()) {
            return false;
        }
        // Read as 64 bits first, so 2147483648 is refused by the range test rather than wrapped to
        // a negative step.
        int64_t v = e.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        values.push_back(static_cast<int32_t>(v));
    }
    out = std::move(values);
    return true;
}

bool LevelManager::isChallenge() const {
    return gameManager && gameManager->isChallengeLevel;
}

int32_t LevelManager::chooseLevel() {
    if (lvlType == LevelType::PROCEDURALLEVEL) {
        if (gameManager && !gameManager->isChallengeLevel && proceduralGenerator) {
            // Generated slots 4..7 give puzzle kinds 0..3. Adding 4 between the two remainders
            // keeps a negative index in range too: -1 gives -1, then 3.
            proceduralGenerator->puzzleObject =
                static_cast<PuzzleObject>(((proceduralLevelIndex % 4) + 4) % 4);
            // For a generated slot the step is the pyramid depth itself, and 3 when the slot has
            // no entry.
            proceduralGenerator->pyramidDepth = at(currentStepOfLevel, proceduralLevelIndex, 3);
        }
        return kProceduralLevel;
    }
    // A list or step that does not exist picks an index no level object has, which starts the
    // game afresh below instead of reading past the lists.
    if (customLevelIndex < 0 || static_cast<size_t>(customLevelIndex) >= customLvlList.size()) {
        return std::numeric_limits<int32_t>::max();
    }
    const auto& list = customLvlList[static_cast<size_t>(customLevelIndex)];
    // The slot's step indexes its list, and the entry found there is the level object's index. A
    // slot without a step looks up -1, which the outer call also turns into the index no object
    // has.
    return at(list, at(currentStepOfLevel, customLevelIndex, -1),
              std::numeric_limits<int32_t>::max());
}

std::string LevelManager::impossibleSlots(int32_t storedType) const {
    // Tests the raw stored number, because onCreate has already turned every value other than 0
    // into PROCEDURALLEVEL.
    if (storedType != static_cast<int32_t>(LevelType::CUSTOMLEVEL) &&
        storedType != static_cast<int32_t>(LevelType::PROCEDURALLEVEL)) {
        return "Stored level type " + std::to_string(storedType) + " is neither 0 nor 1";
    }
    if (customLevelIndex < 0 || customLevelIndex >= kCustomSlots) {
        return "Stored custom list " + std::to_string(customLevelIndex) + " is not 0.." +
               std::to_string(kCustomSlots - 1);
    }
    if (proceduralLevelIndex < kCustomSlots || proceduralLevelIndex >= kSlots) {
        return "Stored generated slot " + std::to_string(proceduralLevelIndex) + " is not " +
               std::to_string(kCustomSlots) + ".." + std::to_string(kSlots - 1);
    }
    return {};
}

void LevelManager::fitSteps(const std::vector<int32_t>& configured) {
    if (currentStepOfLevel.size() < configured.size()) {
        engine::Log::warn(
            "Stored level steps \"{}\" have {} of {} entries; the rest come from the level "
            "list's own.",
            currentStepOfLevelJson, currentStepOfLevel.size(), configured.size());
        // With 5 of 8 entries stored, entries 5..7 come from the configured list, so the player's
        // first five stay as they were.
        currentStepOfLevel.insert(
            currentStepOfLevel.end(),
            configured.begin() + static_cast<std::ptrdiff_t>(currentStepOfLevel.size()),
            configured.end());
    }
    const int32_t n = static_cast<int32_t>(std::min<size_t>(currentStepOfLevel.size(), kSlots));
    for (int32_t s = 0; s < n; ++s) {
        // A custom step indexes its list up to the slot's maximum; a generated one is a depth
        // the content has rows and camera places for: up to the maximum, the configured start
        // and the restart depth.
        const bool generated = s >= kCustomSlots;
        const int32_t lo = generated ? kMinDepth : 0;
        // A generated slot with maximum 5 and configured start 2 allows 2..5, so a stored 9
        // becomes 5. With maximum 2 the restart depth still raises the top to 3, since
        // advanceProgression may write that depth.
        int32_t hi = std::max(at(maxLevelReachs, s, lo), at(configured, s, lo));
        if (generated) {
            hi = std::max(hi, kRestartDepth);
        }
        int32_t& step = currentStepOfLevel[static_cast<size_t>(s)];
        step = within("step of level slot " + std::to_string(s), step, lo, hi);
    }
}

void LevelManager::onCreate() {
    if (!Instance) {
        Instance = this;
    }
    // This order gives custom slots 0..3 their meaning. Stored indices and steps refer to it, so
    // reordering the lists would send players to other levels.
    customLvlList = {hexalvlpen, hexapencustom, hexalvlhexapen, pencustom};

    engine::PrefStore& store = engine::PrefStore::current();
    challengeLevelCounter = store.getInt("ChallengeLevel", 0);
    levelCounter = store.getInt("levelCounter", 0);
    const int32_t storedType = store.getInt("lvlType", 1);
    lvlType = storedType == 0 ? LevelType::CUSTOMLEVEL : LevelType::PROCEDURALLEVEL;
    unlockCounter = store.getInt("unlockCounter", 0);
    customLevelIndex = store.getInt("customLevelIndex", 0);
    proceduralLevelIndex = store.getInt("proceduralLevelIndex", 4);
    currentStepOfLevelJson = store.getString("currentStepOfLevelJson", "");
    // Copied before the stored steps overwrite the field; fitSteps needs the scene's own values
    // both to fill gaps and to set the upper bounds.
    const std::vector<int32_t> configured = currentStepOfLevel;
    // Empty text, the default when nothing is stored, keeps the configured steps without a
    // warning.
    if (!currentStepOfLevelJson.empty() && !fromJson(currentStepOfLevelJson, currentStepOfLevel)) {
        engine::Log::warn(
            "Stored level steps \"{}\" are not a list of whole numbers; using the "
            "level list's own.",
            currentStepOfLevelJson);
    }

    // Only the normal scene walks the progression. A level type or slot the progression never
    // writes has no level to show and starts the game afresh, like a missing level object;
    // steps and counters are held within range instead, which keeps the player's level.
    std::string impossible;
    if (!isChallenge()) {
        impossible = impossibleSlots(storedType);
        // Must come before chooseLevel, which uses the steps as list index and pyramid depth.
        fitSteps(configured);
        levelCounter = within("levelCounter", levelCounter, 0, kLevelsPerRun - 1);
        unlockCounter = within("unlockCounter", unlockCounter, 0, kUnlockAnnouncements);
    }
    currentLevel = impossible.empty() ? chooseLevel() : 0;
    // The challenge counter is directly the index of the level object, so whatever chooseLevel
    // returned is dropped.
    if (isChallenge()) {
        currentLevel = challengeLevelCounter;
    }

    int children = levelsParent ? levelsParent->transform().childCount() : 0;
    // Every level is switched off first, so that the chosen one is the only child left active
    // whatever the scene had enabled.
    for (int i = 0; i < children; ++i) {
        levelsParent->transform().child(i)->gameObject().setActive(false);
    }
    // Also catches the out-of-range index chooseLevel returns for a missing list or step.
    if (impossible.empty() && (currentLevel < 0 || currentLevel >= children)) {
        impossible = "Level object " + std::to_string(currentLevel) + " does not exist (" +
                     std::to_string(children) + " levels)";
    }
    if (!impossible.empty()) {
        engine::Log::warn("{}; starting the game afresh.", impossible);
        currentLevel = 0;
        // Empties the whole store, challenge results and level number included, so the reloaded
        // scene starts from the defaults read above. This call still carries on below with level
        // 0.
        store.clear();
        if (UIManager* ui = UIManager::Instance.get()) {
            ui->RestartTheScene();
        } else {
            engine::Engine::get().loadScene(engine::Engine::get().activeSceneIndex());
        }
    }
    if (children == 0) {
        return;
    }
    engine::GameObject& chosen = levelsParent->transform().child(currentLevel)->gameObject();
    chosen.setActive(true);
    levelSettings = chosen.getComponent<LevelSettings>();
}

void LevelManager::onFirstFrame() {
    // The normal caption comes from currentLevelText, which counts wins, and not from
    // currentLevel, which is an object index and can repeat.
    int32_t n = isChallenge() ? challengeLevelCounter
                              : engine::PrefStore::current().getInt("currentLevelText", 0);
    std::string text = caption(n);
    if (UIManager* ui = UIManager::Instance.get()) {
        for (auto* label : {ui->currentLevelText.get(), ui->winPanelCurrentText.get(),
                            ui->failPanelCurrentText.get()}) {
            if (label) {
                label->setText(text);
            }
        }
    }
}

void LevelManager::onFrame() {
    if (engine::Input::keyDown(engine::Key::D)) {
        LevelCompleted();
    }
}

void LevelManager::LevelCompleted() {
    GameManager* gm = GameManager::Instance.get();
    // The state leaves Started before any progress is written, so a second call, or a win after a
    // loss, stops here and cannot advance the progression twice.
    if (!gm || gm->_gameState != GameState::Started) {
        return;
    }
    if (winParticle) {
        winParticle->play();
    }
    gm->_gameState = GameState::Win;
    platform::Haptics::play(platform::HapticPattern::Success);

    engine::PrefStore& store = engine::PrefStore::current();
    const bool challenge = isChallenge();
    // Built before currentLevelText is raised below, so the event names the level just played: a
    // stored 4 is reported as "5", matching its caption.
    std::string levelText =
        challenge ? levelNumber(store.getInt("currentLevelTextChallenge", 0)) + " Challenge"
                  : levelNumber(store.getInt("currentLevelText", 0));
    Kestrio::KSEventAnalytics::NewProgressionEvent(platform::ProgressionStatus::Complete,
                                                   levelText);
    if (challenge) {
        SaveChallengeCompletedData();
    } else {
        advanceProgression();
    }
    if (!testMode && !challenge) {
        store.setInt("currentLevel", currentLevel);
        // Adding one here is what makes the next normal scene's caption move on; Saturating keeps
        // the counter from overflowing.
        store.setInt("currentLevelText",
                     engine::Saturating::increment(store.getInt("currentLevelText", 0)));
    }
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->OpenWinPanel();
    }
}

// A run lasts four wins, or fewer if its slot passes its maximum, and then the other type takes
// over. Example: slot 4 at step 2 with maximum 5 goes to 3, 4 and 5; the fourth win makes 6, which
// restarts at 3. The generated slot moves to 5, the type becomes custom and levelCounter returns
// to 0.
void LevelManager::advanceProgression() {
    engine::PrefStore& store = engine::PrefStore::current();
    const bool procedural = lvlType == LevelType::PROCEDURALLEVEL;
    const int32_t s = procedural ? proceduralLevelIndex : customLevelIndex;
    // Checked before any counter changes, so a slot without a step leaves the stored progress
    // untouched.
    if (s < 0 || static_cast<size_t>(s) >= currentStepOfLevel.size()) {
        engine::Log::warn("Level slot {} has no step; the progression stays where it is.", s);
        return;
    }
    const size_t si = static_cast<size_t>(s);
    levelCounter = engine::Saturating::increment(levelCounter);
    store.setInt("levelCounter", levelCounter);
    currentStepOfLevel[si] = engine::Saturating::increment(currentStepOfLevel[si]);
    // A slot with no configured maximum is measured against its own new step, so it cannot pass it
    // and its run ends by the win count alone.
    const int32_t maxStep = at(maxLevelReachs, s, currentStepOfLevel[si]);
    // Within a run only the counter and the steps are stored; type and slot stay the same.
    if (levelCounter != kLevelsPerRun && currentStepOfLevel[si] <= maxStep) {
        SaveCurrentSteps();
        return;
    }
    // A run that ended by count below the maximum keeps its step, so the slot continues from there
    // when its turn comes round again.
    if (currentStepOfLevel[si] > maxStep) {
        currentStepOfLevel[si] = procedural ? kRestartDepth : 0;
    }
    if (procedural) {
        // Slot 7 wraps to 4, just as custom slot 3 wraps to 0 below. Each index moves only when a
        // run of its own type ends, so the two rotate independently.
        proceduralLevelIndex =
            proceduralLevelIndex + 1 >= kSlots ? kCustomSlots : proceduralLevelIndex + 1;
        store.setInt("proceduralLevelIndex", proceduralLevelIndex);
        lvlType = LevelType::CUSTOMLEVEL;
        store.setInt("lvlType", 0);
    } else {
        customLevelIndex = customLevelIndex + 1 >= kCustomSlots ? 0 : customLevelIndex + 1;
        store.setInt("customLevelIndex", customLevelIndex);
        lvlType = LevelType::PROCEDURALLEVEL;
        store.setInt("lvlType", 1);
    }
    // A new run must start from 0: onCreate accepts 0..3 only, and the test above looks for
    // exactly four wins.
    levelCounter = 0;
    store.setInt("levelCounter", 0);
    // Counts 0..6 each announce one item; at 7 the win panel keeps its usual text and emoji.
    if (unlockCounter < kUnlockAnnouncements) {
        if (wintext) {
            wintext->setActive(false);
        }
        if (emoji) {
            emoji->setActive(false);
        }
        if (UnlockedItemObj) {
            UnlockedItemObj->gameObject().setActive(true);
            // Without an entry for this count the object is still shown, with the sprite it
            // already has.
            if (unlockCounter >= 0 && static_cast<size_t>(unlockCounter) < UnlockedItems.size()) {
                UnlockedItemObj->sprite = UnlockedItems[static_cast<size_t>(unlockCounter)];
            }
        }
        engine::Log::debug("new puzzle unlocked puzzle no: {}", unlockCounter);
        unlockCounter = engine::Saturating::increment(unlockCounter);
        store.setInt("unlockCounter", unlockCounter);
    }
    // Saved after the possible restart above, so the store gets the restarted step and not the one
    // past the maximum.
    SaveCurrentSteps();
}

void LevelManager::SaveCurrentSteps() {
    currentStepOfLevelJson = toJson(currentStepOfLevel);
    engine::PrefStore::current().setString("currentStepOfLevelJson", currentStepOfLevelJson);
}

void LevelManager::SaveChallengeCompletedData() {
    engine::PrefStore& store = engine::PrefStore::current();
    std::vector<int32_t> completed, stars;
    // A list that is missing or does not parse stays empty and is rebuilt by the resizing below.
    fromJson(store.getString("completedLevelsJson", ""), completed);
    fromJson(store.getString("starCountLevelJson", ""), stars);
    // A negative counter would turn into a huge index once cast to size_t.
    if (challengeLevelCounter < 0) {
        return;
    }
    // The challenge map makes both lists before a challenge can be played; a run that starts
    // a challenge another way still keeps its result.
    size_t i = static_cast<size_t>(challengeLevelCounter);
    // For challenge 6 and a list of 4 entries, the list grows to 7; entries 4 and 5 become 0,
    // meaning not completed.
    if (completed.size() <= i) {
        completed.resize(i + 1, 0);
    }
    if (stars.size() <= i) {
        stars.resize(i + 1, 0);
    }
    completed[i] = 1;
    GameManager* gm = GameManager::Instance.get();
    // Replaces the rating only when the new one is higher, so replaying a challenge with fewer
    // stars keeps the best result.
    if (gm && stars[i] < gm->CalculateStar()) {
        stars[i] = gm->CalculateStar();
    }
    store.setString("starCountLevelJson", toJson(stars));
    store.setString("completedLevelsJson", toJson(completed));
}

// Writes nothing to the store, so the progression stays at the same level for the next try.
void LevelManager::GameOver() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || gm->_gameState != GameState::Started) {
        return;
    }
    gm->_gameState = GameState::GameOver;
    platform::Haptics::play(platform::HapticPattern::Failure);
    Kestrio::KSEventAnalytics::NewProgressionEvent(
        platform::ProgressionStatus::Fail,
        levelNumber(engine::PrefStore::current().getInt("currentLevelText", 0)));
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->OpenLosePanel();
    }
}

}  // namespace game
