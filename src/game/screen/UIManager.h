#pragma once
// The game screen of a level scene: captions, the balance, and restarting the level.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UIManager : public engine::ComponentOf<UIManager> {
  public:
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> winPanelCurrentText;
    engine::Ref<engine::Text> failPanelCurrentText;
    engine::Ref<engine::Text> totalDiamondText;
    // Diamond rewards: flying images are made from the template under gameMenu and land on
    // the balance icon.
    engine::Ref<engine::GameObject> gameMenu;
    engine::Ref<engine::GameObject> diamondTemplateInCanvas;
    engine::Ref<engine::RectTransform> diamondBaseImage;
    engine::Ref<engine::Text> collectedDiamondTextOnWinPanel;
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
    // Credits diamonds at once (stored) and flies one labelled image from a world position to
    // the balance, which shows the new amount when it lands.
    void GiveDiamond(int32_t amount, const engine::Vec3& from);
    // Flies one unlabelled diamond, credited when it lands.
    void CreateAndMoveDiamondImage(const engine::Vec3& diamondWorldPoint);

  protected:
    void onCreate() override;

  private:
    // A flying diamond at the screen point of a world position; null without a template.
    engine::GameObject* launchDiamond(const engine::Vec3& from);
    void credit(int32_t amount);
};

}  // namespace game
