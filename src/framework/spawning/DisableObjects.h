#pragma once
// A kill zone: whatever enters its trigger volume is deactivated, which sends a pooled object
// back to its pool.

#include "engine/core/Component.h"

namespace framework {

class DisableObjects : public engine::ComponentOf<DisableObjects> {
  protected:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace framework
