#pragma once
// The swinging needle of the win panel's reward multiplier: it sweeps over the marks 1, 2, 5,
// 2, 1, offers the level's diamonds times the mark under it, and a rewarded advert pays the
// offer out.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class MultiplierCursor : public engine::ComponentOf<MultiplierCursor> {
  public:
    static constexpr float kMarkedSize = 70;
    static constexpr float kPlainSize = 50;

    bool isClockWise = true;
    // The five marks in bar order, for multipliers 1, 2, 5, 2, 1.
    std::vector<engine::Ref<engine::Text>> texts;
    engine::Ref<engine::Text> gemText;
    int32_t rewardedGemAmount = 0;
    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::GameObject> button;

    void rotateClockWise();
    void rotateNonClockWise();
    void ResetTextSizes();
    // The claim button: a rewarded advert, then the offer as a diamond reward.
    void GetButton();

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void mark(size_t index, int32_t amount);
    bool marked(size_t index) const;
};

}  // namespace game
