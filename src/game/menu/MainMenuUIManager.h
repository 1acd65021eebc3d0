#pragma once
// The main menu's screen: the next normal level with its bar, the diamond balance, the home and
// challenge tabs, the settings area with its toggles, the play button, and the advert-not-ready
// notice the challenge buttons use. It owns the menu's balance: purchases spend through it.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class MainMenuUIManager : public engine::ComponentOf<MainMenuUIManager> {
  public:
    // Tab ids of ChangeMode.
    static constexpr int32_t kHomeTab = 0;
    static constexpr int32_t kChallengeTab = 1;
    // Bar fill per level; full once 153 levels are completed.
    static constexpr float kLevelBarStep = 0.0065f;

    static inline engine::Ref<MainMenuUIManager> instance;

    engine::Ref<engine::Image> LevelBarFG;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> LevelBar;
    int32_t lastButtonid = kHomeTab;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> GemText;
    int32_t CurrentLevelText = 0;
    int32_t totalDiamond = 0;
    bool isChallengeActive = false;
    std::string home, homeSelected, challenge, challengeSelected;
    // Tints that go with the plain and the selected pictures of the tabs.
    engine::Color plainTint = engine::Color::white();
    engine::Color selectedTint = engine::Color::white();
    engine::Ref<engine::Image> homeButton;
    engine::Ref<engine::Image> challengeButton;
    engine::Ref<engine::Animator> settingsAreaAnimator;
    engine::Ref<engine::GameObject> settingsArea;
    int32_t settingsStatus = 0;
    int32_t soundStatus = 1;
    int32_t hapticStatus = 1;
    std::string hapticOff, hapticOn, soundOff, soundOn;
    engine::Ref<engine::Image> hapticIcon;
    engine::Ref<engine::Image> soundIcon;
    // The colour-blind help's switch ("colorBlindStatus"); its badges show in the levels.
    engine::Ref<engine::Image> colorBlindIcon;
    int32_t colorBlindStatus = 0;
    engine::Ref<engine::Text> adnotready;
    // The publisher's privacy policy, opened by the privacy button.
    std::string privacyPolicyUrl;

    void ChangeMode(int32_t buttonid);
    void SettingsButton();
    void HapticButton();
    void SoundButton();
    void ColorBlindButton();
    void PrivacyButton();
    void PlayButton();
    void DecreaseDiamond(int32_t amount);
    void MakeAdNotReadyAlert();

    // Gives a tab its picture, tinted as selected or plain.
    void showTab(engine::Image& tab, const std::string& sprite) const;

    // Whether the challenge map is the tab on show (the home page is hidden).
    bool challengeShown() const;

  protected:
    void onCreate() override;
};

}  // namespace game
