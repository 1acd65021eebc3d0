/*
 * Sends both ways of changing health through one death check.
 */
#include "framework/combat/Damageable.h"

namespace framework {

void Damageable::setHealth(float value) {
    _health = value;
    dieOnceAtZero();
}

void Damageable::GiveMeDamage(float damage) {
    _health -= damage;
    dieOnceAtZero();
}

void Damageable::dieOnceAtZero() {
    // Raising health again does not clear amIDead, so a second drop to 0 leaves KillMe uncalled.
    if (_health <= 0.0f && !amIDead) {
        KillMe();
        amIDead = true;
    }
}

}  // namespace framework
