#pragma once
// A trigger volume for the player: callbacks when a collider tagged "Player" enters, and every
// giveTime seconds of physics while one stays inside.

#include "engine/core/Component.h"
#include "engine/ui/ClickEvent.h"

namespace framework {

class EventTrigger : public engine::ComponentOf<EventTrigger> {
  public:
    static constexpr const char* kPlayerTag = "Player";

    // The same ordered callback lists a button runs.
    engine::ClickEvent OnEnterEvent;
    engine::ClickEvent OnStayEvent;
    static inline float giveTime = 0.1f;
    // Physics time gathered while the player stays; shared by every player collider inside.
    float time = 0.0f;

  protected:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
};

}  // namespace framework
