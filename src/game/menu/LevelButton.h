#pragma once
// A challenge level on the map: a 3D button whose tap starts the level once it is unlocked, with
// its number, its best stars, and the purchase control (on a world-space canvas) that unlocks it
// with diamonds or with a rewarded advert when the map offers it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class MeshRenderer;
class Transform;
class WorldText;
}  // namespace engine

namespace game {

class MainMenuGroundManager;
class MainMenuUIManager;

class LevelButton : public engine::ComponentOf<LevelButton> {
  public:
    static constexpr const char* kRewardedPlacement = "UnlockChallengeRewardedAd";
    static constexpr int kChallengeScene = 3;
    static constexpr float kPressSeconds = 0.1f;

    int32_t ReferenceIndex = 0;
    int32_t ReferenceLevel = 1;
    bool isActive = false;
    engine::Ref<engine::WorldText> lvlText;
    engine::Ref<engine::MeshRenderer> ButtonRenderer;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::GameObject> DeActivatedButton;
    int32_t neededGem = 0;
    engine::Ref<MainMenuUIManager> manager;
    engine::Ref<MainMenuGroundManager> groundManager;
    int32_t starCount = 0;
    engine::Ref<engine::Transform> starsParent;

    // How the map marks the other states at a glance (all optional): the lock shown while
    // locked, the empty star places shown once unlocked, and the mark of a level completed at
    // least once.
    bool isCompleted = false;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::GameObject> starPlaces;
    engine::Ref<engine::GameObject> completedMark;

    // Bound to the purchase control.
    void purchaseLevel();
    // A press on the body's collider was released over it.
    void Tapped();

    // The object whose image, active state and child labels the map sets for the offer.
    engine::GameObject* purchaseParent() const;
    // The lock and the completed mark as the level's state says.
    void showState();

  protected:
    void onFirstFrame() override;

  private:
    void unlock();
};

}  // namespace game
