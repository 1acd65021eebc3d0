#pragma once
// The game screen of a level scene: captions, the balance, and restarting the level.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Text;
}

namespace game {

class UIManager : public engine::ComponentOf<UIManager> {
  public:
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> winPanelCurrentText;
    engine::Ref<engine::Text> failPanelCurrentText;
    engine::Ref<engine::Text> totalDiamondText;
    // Pacing limits of the restart and home adverts, read from the remote values on creation.
    int32_t RemoteInterCounter = 3;
    int32_t RemoteRewardedCounter = 5;

    // Reloads the level scene, which then shows whatever level the stored progress names; every
    // few uses an advert comes first.
    void RestartTheScene();
    // Back to the main menu from a challenge level, opening on the challenge map.
    void HomeButtonWithChallenge();
    void UpdateTotalDiamondText(int32_t amount);
    void OpenWinPanel();
    void OpenLosePanel();
    // Pays diamonds for a combo move, shown flying from a world position.
    void GiveDiamond(int32_t amount, const engine::Vec3& from);

  protected:
    void onCreate() override;
};

}  // namespace game
