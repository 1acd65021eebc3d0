#pragma once
// Tells the player, once per spell of failed saves, that progress cannot be saved right now: a
// small card under the top band that shows when saving starts failing and goes when saving
// works again or after a few seconds. It also gives the store its gentle retry while saves
// fail, since the level screen is what runs every frame.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SaveProblemNotice : public engine::ComponentOf<SaveProblemNotice> {
  public:
    static constexpr float kShowSeconds = 6.0f;
    static constexpr const char* kFirstLine = "Progress can't be saved right now.";
    static constexpr const char* kSecondLine = "Free some space on this device.";

    // Builds the notice, hidden, as the last child of a screen root, so it draws over the rest.
    static SaveProblemNotice& create(engine::Transform& root);

    // The card that shows and hides.
    engine::Ref<engine::GameObject> card;

    bool showing() const;

  protected:
    void onFrame() override;

  private:
    void hide();
    void fitWidth();

    // The store's status stamp this notice last looked at.
    std::uint64_t seenStamp_ = 0;
    float shownFor_ = 0;
    // The spell of failures the player was last told about: a scene load does not tell again.
    static inline std::uint64_t toldStamp_ = 0;
};

}  // namespace game
