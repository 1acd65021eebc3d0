#pragma once
// One multiplier part of the final area: its score and the label that shows it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace framework {

class FinalPartBase : public engine::Component {
  public:
    float myScore = 0.0f;
    engine::Ref<engine::Text> scoreText;

    // Shows the score with one decimal and an "x": 1.5 reads "1.5x".
    void ChangeMyScore(float score);
    // "1.5x" for 1.5, "2.0x" for 2.
    static std::string multiplierText(float score);

  protected:
    void onCreate() override;
};

}  // namespace framework
