#pragma once
// The level as the gameplay kit sees it: the play state, starting the level the way the start
// overlay does, the diamonds collected in the level and the player object. The game's play
// controller provides it, so the kit can sit below the game and still drive a real level.

#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace framework {

class LevelLink {
  public:
    // Numbered as the play controller's states.
    enum class State : int32_t { NotStarted = 0, Started = 1, GameOver = 2, Win = 3 };

    virtual ~LevelLink() = default;
    virtual State levelState() const = 0;
    // What a tap on the start area does.
    virtual void startLevel() = 0;
    // Diamonds collected in this level, which the kit may spend.
    virtual int32_t& levelDiamonds() = 0;
    virtual engine::GameObject* levelPlayer() const = 0;

    // The level that offered itself first and is still alive; null when there is none.
    static LevelLink* current();
    // Starts the level when it has not started yet, as the first press of a kit control does.
    static void startIfWaiting();
    // True when the level has ended in a win or a loss.
    static bool ended();

  protected:
    // `host` is the component that implements this link; the first live one stays.
    static void offer(engine::Component& host);

  private:
    static inline engine::Ref<engine::Component> slot_;
};

}  // namespace framework
