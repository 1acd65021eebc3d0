#pragma once
// The pointing hand image of the first-run tutorial: follows the pointer and presses in while
// the pointer is down.

#include "engine/core/Component.h"

namespace framework {

class TutorialHand : public engine::ComponentOf<TutorialHand> {
  public:
    // It has no settings: a copy is a fresh hand.
    static engine::FieldList<TutorialHand> fields() { return {}; }

  protected:
    void onFrame() override;
};

}  // namespace framework
