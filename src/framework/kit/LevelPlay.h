#pragma once
// The level's play controller and game screen as the gameplay kit reads them. The kit sits below
// the game, so the game installs the one it has and tests install their own; with none installed
// no level is in play.

#include <cstdint>

namespace engine {
class GameObject;
}

namespace framework {

class LevelPlay {
  public:
    // Numbered as the play controller's states.
    enum class State : int32_t { NotStarted = 0, Started = 1, GameOver = 2, Win = 3 };

    virtual ~LevelPlay() = default;

    // The play state is `Started`.
    virtual bool started() const = 0;
    // The diamonds collected in this level; null while no level is in play.
    virtual int32_t* collectedDiamond() = 0;
    // The level's player object, or null.
    virtual engine::GameObject* player() const = 0;
    // Starts the level the way the game screen's play area does.
    virtual void playArea() = 0;
    // The whole play state; a link that knows only started() has the level waiting otherwise.
    virtual State state() const { return started() ? State::Started : State::NotStarted; }

    // Null when nothing is installed.
    static LevelPlay* current() { return current_; }
    // Null uninstalls. The installed object must outlive its use (or be uninstalled first).
    static void install(LevelPlay* play) { current_ = play; }

    // The same questions, answered "no level" when nothing is installed.
    static bool isStarted() { return current_ && current_->started(); }
    static int32_t* diamonds() { return current_ ? current_->collectedDiamond() : nullptr; }
    // Starts a level that waits for its first press, as the first press on a kit mover does.
    static void startIfWaiting() {
        if (current_ && current_->state() == State::NotStarted) {
            current_->playArea();
        }
    }
    // The level has been won or lost: the movers stop taking presses.
    static bool ended() {
        const State s = current_ ? current_->state() : State::NotStarted;
        return s == State::GameOver || s == State::Win;
    }
    static engine::GameObject* levelPlayer() { return current_ ? current_->player() : nullptr; }

  private:
    static inline LevelPlay* current_ = nullptr;
};

}  // namespace framework
