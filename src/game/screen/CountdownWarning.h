#pragma once
// The challenge clock's last seconds: from kWarnAt seconds left the countdown and its bar turn
// the warning colour and the countdown pulses, so running out never comes as a surprise.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CountdownWarning : public engine::ComponentOf<CountdownWarning> {
  public:
    static constexpr float kWarnAt = 10.0f;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> fill;
    engine::Color warning{1.0f, 0.32f, 0.28f};

    bool warningShown() const { return warned_; }

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    engine::Color textColor_, fillColor_;
    bool warned_ = false;
};

}  // namespace game
