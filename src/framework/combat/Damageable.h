#pragma once
// A levelable thing with health that dies once: the first time its health reaches 0 or less
// KillMe runs, and never again, however much more damage it takes.

#include <cstdint>

#include "framework/combat/Levelable.h"

namespace framework {

class Damageable : public Levelable {
  public:
    // The owner side: things with the same id never target each other.
    int32_t myId = 0;
    bool amIDead = false;
    bool amINotTargetable = false;

    float health() const { return _health; }
    void setHealth(float value);

    virtual void KillMe() = 0;
    virtual void GiveMeDamage(float damage);

  protected:
    float _health = 0.0f;

  private:
    void dieOnceAtZero();
};

}  // namespace framework
