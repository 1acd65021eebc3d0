#pragma once
// The simulated networks' test adverts as a player sees them, above every scene: the full-screen
// advert (opaque: while it is up the game gets no touches or keys and its sounds are muted), the
// banner strip and the MREC rectangle, each as the AdStage holds it. Its close control hands the
// player's tap to the stage; the networks decide what the close means.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/ads/AdStage.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace platform::ads {

class AdOverlay : public engine::ComponentOf<AdOverlay> {
  public:
    static constexpr const char* kObjectName = "AdOverlay";
    // The close control, for scripts and the bot to tap.
    static constexpr const char* kCloseButton = "AdCloseButton";
    // Above every canvas of the scenes (theirs sit around 10).
    static constexpr int kSortingOrder = 1000;

    // The overlay of the current engine, made once in the scene that survives loads.
    static AdOverlay& install();
    // The installed overlay, or null.
    static AdOverlay* find();

    // Shows what the stage holds now; also done at every late frame, after the networks moved
    // the stage on.
    void refresh();

    // The pieces refresh() sets, made by install().
    struct Parts {
        engine::Ref<engine::GameObject> fullscreen;
        engine::Ref<engine::Image> backdrop;
        engine::Ref<engine::Text> kind;
        engine::Ref<engine::Text> network;
        engine::Ref<engine::Text> placement;
        // On show while the countdown runs, and with a tick once a reward is earned.
        engine::Ref<engine::GameObject> countdownRing;
        engine::Ref<engine::Image> ringImage;
        engine::Ref<engine::Text> countdown;
        engine::Ref<engine::GameObject> earnedIcon;
        engine::Ref<engine::Text> status;
        engine::Ref<engine::Text> warning;
        engine::Ref<engine::GameObject> close;
        engine::Ref<engine::Text> closeText;
        engine::Ref<engine::GameObject> banner;
        engine::Ref<engine::Text> bannerText;
        engine::Ref<engine::GameObject> mrec;
        engine::Ref<engine::Text> mrecText;
    };
    Parts parts;

  protected:
    void onLateFrame() override;
    void onDisable() override;

  private:
    void showFullscreen(const FullscreenAd* ad);
    void showView(const AdView& view, engine::GameObject* part, engine::Text* label,
                  const char* kind, std::string& shownNetwork);
    void mute(bool on);

    bool muting_ = false;
    // What the labels show, so a frame that changes nothing formats nothing.
    int shownSeconds_ = -1;
    std::string shownPlacement_;
    std::string shownBanner_;
    std::string shownMrec_;
    std::string line_;
};

}  // namespace platform::ads
