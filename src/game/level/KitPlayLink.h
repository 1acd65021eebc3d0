#pragma once
// Shows the gameplay kit the real play controller (GameManager) and game screen (UIManager), so
// kit pieces placed in a level read its state and diamonds. Installed by every play controller
// when it is created.

#include "framework/kit/LevelPlay.h"

namespace game {

class KitPlayLink : public framework::LevelPlay {
  public:
    // Idempotent; the link lives as long as the program.
    static void install();

    bool started() const override;
    int32_t* collectedDiamond() override;
    engine::GameObject* player() const override;
    void playArea() override;
    State state() const override;
};

}  // namespace game
