#pragma once
// The combo bar of the game screen: quick runs of moves into a piece's own colour fill it and
// raise the count the drop pays in diamonds; it drains over time and hides itself when empty.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ComboBarController : public engine::ComponentOf<ComboBarController> {
  public:
    static inline engine::Ref<ComboBarController> instance;

    engine::Ref<engine::Text> comboText;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Image> indicator;
    int ComboNum = 0;
    float barRate = 0;

    void UpdateComboText();

  protected:
    void onCreate() override;
    void onFrame() override;
};

}  // namespace game
