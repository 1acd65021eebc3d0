#pragma once
// Picks the level object a level scene shows from the stored progress, configures the generated
// pyramid, writes the level captions, and owns the level's win and loss.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/LevelType.h"

namespace engine {
class GameObject;
class Image;
class ParticleEffect;
}  // namespace engine

namespace game {

class GameManager;
class LevelSettings;
class PyramidGenerator;

class LevelManager : public engine::ComponentOf<LevelManager> {
  public:
    static inline engine::Ref<LevelManager> Instance;
    // Index of the generated pyramid among the normal scene's level objects.
    static constexpr int kProceduralLevel = 16;
    // The progression's slots: custom lists 0..3, then the generated pyramids 4..7.
    static constexpr int32_t kCustomSlots = 4;
    static constexpr int32_t kSlots = 8;
    // Wins of one type before the progression hands over to the other.
    static constexpr int32_t kLevelsPerRun = 4;
    // "New puzzle" announcements in a game's life.
    static constexpr int32_t kUnlockAnnouncements = 7;
    // The shallowest generated pyramid, and the depth a slot restarts at after its maximum.
    static constexpr int32_t kMinDepth = 2;
    static constexpr int32_t kRestartDepth = 3;

    engine::Ref<engine::GameObject> levelsParent;
    int32_t currentLevel = 0;
    engine::Ref<LevelSettings> levelSettings;
    bool testMode = false;
    engine::Ref<PyramidGenerator> proceduralGenerator;
    LevelType lvlType = LevelType::PROCEDURALLEVEL;
    engine::Ref<engine::ParticleEffect> winParticle;
    int32_t customLevelIndex = 0;
    int32_t proceduralLevelIndex = 4;
    std::vector<int32_t> maxLevelReachs;
    std::vector<int32_t> currentStepOfLevel;
    std::string currentStepOfLevelJson;
    std::vector<int32_t> hexalvlpen;
    std::vector<int32_t> hexapencustom;
    std::vector<int32_t> hexalvlhexapen;
    std::vector<int32_t> pencustom;
    std::vector<std::vector<int32_t>> customLvlList;
    int32_t levelCounter = 0;
    int32_t challengeLevelCounter = 0;
    int32_t unlockCounter = 0;
    std::vector<std::string> UnlockedItems;
    engine::Ref<engine::Image> UnlockedItemObj;
    engine::Ref<engine::GameObject> wintext;
    engine::Ref<engine::GameObject> emoji;
    engine::Ref<GameManager> gameManager;

    void LevelCompleted();
    void GameOver();
    void SaveCurrentSteps();
    void SaveChallengeCompletedData();

    // The record of the level on show, or null outside a level scene.
    static const LevelSettings* currentSettings();
    // The 1-based number the player sees for a stored 0-based one, in decimal.
    static std::string levelNumber(int32_t zeroBased);
    // "Level " and that number.
    static std::string caption(int32_t zeroBased);

    // The integer array text the store keeps progress in: "[1,2,3]".
    static std::string toJson(const std::vector<int32_t>& values);
    // Parses such text; false (and out untouched) when it is not an array of 32-bit integers.
    static bool fromJson(const std::string& text, std::vector<int32_t>& out);

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    // The level object index the stored progress asks for, before it is checked.
    int32_t chooseLevel();
    // Why the stored level type or slots name nothing the progression can make, or empty when
    // they are sound.
    std::string impossibleSlots(int32_t storedType) const;
    // Takes the entries a stored step array lacks from the configured one, and holds every step
    // within what its slot can reach, so a damaged step still shows the player's level.
    void fitSteps(const std::vector<int32_t>& configured);
    // Moves the normal progression on after a win: the slot's step, and the switch between
    // generated and hand-made runs with its unlock announcement.
    void advanceProgression();
    bool isChallenge() const;
};

}  // namespace game
