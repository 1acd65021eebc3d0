#pragma once
// The challenge map: collects the grounds and their level buttons in map order, numbers and
// prices the levels, keeps the three stored challenge lists (unlocked, completed, best stars),
// and decides which single locked level offers its purchase.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {
class Transform;
}

namespace game {

class LevelButton;
class MainMenuGround;
class MainMenuUIManager;

class MainMenuGroundManager : public engine::ComponentOf<MainMenuGroundManager> {
  public:
    static constexpr const char* kActiveKey = "activeChallengeLevels";
    static constexpr const char* kCompletedKey = "completedLevelsJson";
    static constexpr const char* kStarsKey = "starCountLevelJson";
    // What a purchase control reads when an advert pays.
    static constexpr const char* kFreeText = "FREE";

    static inline engine::Ref<MainMenuGroundManager> instance;

    engine::Ref<MainMenuUIManager> manager;
    std::vector<engine::Ref<MainMenuGround>> grounds;
    std::vector<int32_t> ActiveLevels;
    std::vector<int32_t> CompletedLevels;
    std::vector<int32_t> StarCount;
    std::vector<engine::Ref<LevelButton>> lvlButtons;
    std::string activeLevelsJson, completedLevelsJson, starCountLevelJson;
    engine::Material activeMat;
    std::string purchaseSprite;
    std::string rewardedSprite;
    // Tints and icons (the purchase control's child 1) that go with the two pictures.
    engine::Color purchaseColor = engine::Color::white();
    engine::Color rewardedColor = engine::Color::white();
    std::string purchaseIcon, rewardedIcon;
    bool isGemBarActivated = true;
    int32_t basePrice = 200;

    void SaveActiveLevels();
    void CheckEnoughGem();
    void CheckButtonsActive();

    // The level whose purchase control is on show (0-based map index), or -1.
    int offeredIndex() const;

  protected:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    // Creation's reading of one stored list; false when there is none yet.
    static bool readList(const char* key, std::string& json, std::vector<int32_t>& out);
    // Lists shorter than the map (it gained levels since they were made) grow with zeros and
    // are stored again.
    void growLists(size_t count);
    // The offer rule for button k (0-based) given the running flag.
    void markButton(size_t k, bool& offered);
    static void setChildIcon(const engine::Transform& control, const std::string& sprite);
};

}  // namespace game
