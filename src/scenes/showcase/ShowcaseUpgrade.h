#pragma once
// The showcase's upgrade for sale: each level bought with the level's diamonds adds a block to
// a pillar, and the label beside it tells the level and the next price.

#include <vector>

#include "engine/core/Ref.h"
#include "framework/combat/Buyable.h"

namespace engine {
class GameObject;
class WorldText;
}  // namespace engine

namespace scenes {

class ShowcaseUpgrade : public engine::ComponentOf<ShowcaseUpgrade, framework::Buyable> {
  public:
    // One block per level, shown as the level rises.
    std::vector<engine::Ref<engine::GameObject>> blocks;
    engine::Ref<engine::WorldText> label;
    // "Level {level}/{max}  next: {price}"; {} stand for the values. Shown when at the maximum:
    // maxedFormat.
    std::string format;
    std::string maxedFormat;
    int refused = 0;

    void OnLevelUpgrade() override;
    // Buys the next level when the diamonds cover it; counts a refusal otherwise.
    void TryBuy();

  protected:
    void onEnable() override { refresh(); }

  private:
    void refresh();
};

}  // namespace scenes
