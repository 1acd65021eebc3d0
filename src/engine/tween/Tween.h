#pragma once
// A handle to one tween: configures it fluently right after it is made and stops it later. The
// handle checks a generation, so it stays safe to keep after the tween ends: it then reads as
// inactive and ignores every call.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem;

// What a looping tween does at the end of each step: jump back to the start, or play backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

// How a rotation tween travels: the shortest arc between the two orientations, or each raw
// Euler component on its own, so 0 -> 720 spins twice and 350 -> 10 turns back through 180.
enum class RotationPath : uint8_t { Shortest, RawEuler };

class Tween {
  public:
    Tween() = default;

    // Shape of the curve; tweens that never set one use Tweens::defaultEase().
    Tween& ease(Ease e);
    // Seconds (scaled or unscaled like the tween) before it starts and reads its start value.
    Tween& delay(float seconds);
    // count is the number of times the tween plays; -1 plays forever.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time, so it keeps moving while the game is paused by a time scale of 0.
    Tween& setUnscaled(bool unscaled = true);
    // The end value is an offset from the start value read when the tween starts.
    Tween& relative(bool on = true);
    // Rotation tweens only.
    Tween& path(RotationPath p);
    // Callbacks. std::function keeps small captures (up to 16 bytes of trivially copyable data,
    // such as two pointers) inline; a larger capture allocates once, when the callback is set.
    Tween& onUpdate(std::function<void()> fn);
    // After every completed play of a looping tween, the last one included.
    Tween& onStepComplete(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    // Ties the tween to an owner (a Component, GameObject or Transform): it ends silently when the
    // owner is destroyed and Tweens::killTarget(&owner) stops it.
    template <class Owner>
    Tween& bindTo(const Owner& owner) {
        return bindTo(&owner, owner.lifeToken());
    }
    Tween& bindTo(const void* target, std::shared_ptr<LifeToken> token);

    void pause();
    void play();
    // Stops the tween. With complete, it first jumps to its final value and fires onComplete.
    void kill(bool complete = false);

    // Not yet ended (killed, completed or its target destroyed).
    bool isActive() const;
    // Active and not paused; a tween waiting out its delay counts as playing.
    bool isPlaying() const;

    friend bool operator==(const Tween&, const Tween&) = default;

  private:
    friend class TweenSystem;
    Tween(uint32_t system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    TweenSystem* system() const;

    uint32_t system_ = 0;  // 0: an empty handle
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
