#pragma once
// The game screen of a level scene: the start overlay, captions, the settings drawer with its
// toggles, the win and lose panels, the diamond balance, and restart, home and revive.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UIManager : public engine::ComponentOf<UIManager> {
  public:
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> losePanel;
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> winPanelCurrentText;
    engine::Ref<engine::Text> failPanelCurrentText;
    engine::Ref<engine::GameObject> levelProgressArea;
    engine::Ref<engine::Image> levelProgressBar;
    engine::Ref<engine::GameObject> settingsArea;
    engine::Ref<engine::Animator> settingsAreaAnimator;
    engine::Ref<engine::Image> hapticIcon;
    engine::Ref<engine::Image> soundIcon;
    std::string hapticOn, hapticOff, soundOn, soundOff;
    // The colour-blind help's switch: symbols on every piece and slot ("colorBlindStatus").
    engine::Ref<engine::Image> colorBlindIcon;
    engine::Ref<engine::Image> winEmoji;
    std::vector<std::string> winSprites;
    // The publisher's privacy policy, opened by the privacy button.
    std::string privacyPolicyUrl;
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

    // Controls of the screen.
    void PlayArea();
    void SettingsButton();
    void HomeButton();
    void HapticButton();
    void SoundButton();
    void ColorBlindButton();
    void PrivacyButton();
    // Moves or seconds a revive gives back.
    static constexpr int32_t kReviveAmount = 10;
    // Pays for kReviveAmount more moves or seconds with a rewarded advert after a loss.
    void ReviveGame();
    void UpdateProgressBar(float ratio);

    int32_t hapticState() const { return hapticStatus; }
    int32_t soundState() const { return soundStatus; }
    int32_t colorBlindState() const { return colorBlindStatus; }
    bool settingsOpen() const { return settingsStatus != 0; }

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
    void fadeIn(engine::GameObject& panel);

    int32_t settingsStatus = 0;
    int32_t hapticStatus = 1;
    int32_t soundStatus = 1;
    int32_t colorBlindStatus = 0;

    // A flying diamond at the screen point of a world position; null without a template.
    engine::GameObject* launchDiamond(const engine::Vec3& from);
    void credit(int32_t amount);
};

}  // namespace game
