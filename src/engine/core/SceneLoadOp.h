#pragma once
// A scene load as the code that asked for it sees it: waiting its frames, loaded, or cancelled.
// The engine holds one scene request at a time; the rule is written at Engine::loadScene.

#include <algorithm>

namespace engine {

class SceneLoadOp {
  public:
    enum class State {
        Waiting,    // its frames have not all passed yet
        Loaded,     // its scene has been built
        Cancelled,  // a later request replaced it, the scene is unknown, or its build failed
    };

    int buildIndex() const { return buildIndex_; }
    State state() const { return state_; }
    bool done() const { return state_ != State::Waiting; }
    bool cancelled() const { return state_ == State::Cancelled; }
    // The share of its frames waited so far: 0 when asked for, below 1 while waiting, 1 exactly
    // when its scene has been built.
    float progress() const {
        if (state_ == State::Loaded) {
            return 1.0f;
        }
        return static_cast<float>(std::min(framesWaited_, framesToWait_ - 1)) /
               static_cast<float>(framesToWait_);
    }

  private:
    friend class Engine;
    SceneLoadOp(int buildIndex, int framesToWait)
        : buildIndex_(buildIndex), framesToWait_(std::max(1, framesToWait)) {}

    int buildIndex_;
    int framesToWait_;
    int framesWaited_ = 0;
    State state_ = State::Waiting;
};

}  // namespace engine
