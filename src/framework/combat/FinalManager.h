#pragma once
// The final area as the template ships it: the settings a game's final run reads, and nothing
// happening when the final is reached.

#include "engine/core/Ref.h"
#include "framework/combat/FinalManagerBase.h"

namespace framework {

class FinalManager : public engine::ComponentOf<FinalManager, FinalManagerBase> {
  public:
    bool isDoingFinal = false;
    // The object carrying the virtual camera of the final run.
    engine::Ref<engine::GameObject> cam1;
    bool followLastArrow = false;
    float moveTimeForOneAgent = 0.5f;
    float finalArrowSpeed = 0.0f;

    void OnFinalTriggered() override {}
};

}  // namespace framework
