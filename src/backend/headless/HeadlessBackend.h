#pragma once
// Runs the engine without a window: a fixed frame time, a fixed screen size and input that comes
// from a script (tests, scenarios and the autoplay bot) instead of a person.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/input/Input.h"

namespace backend {

class HeadlessBackend : public engine::Backend {
  public:
    using InputEvent = std::function<void(engine::Input&)>;

    HeadlessBackend(int width = 1080, int height = 1920, float frameTime = 1.f / 60.f)
        : width_(width), height_(height), frameTime_(frameTime) {}

    float frameDelta() override { return frameTime_; }
    void pollInput(engine::Input& input) override;
    void draw(engine::Engine&) override { ++framesDrawn_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }

    void setScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void setFrameTime(float seconds) { frameTime_ = seconds; }
    float frameTime() const { return frameTime_; }

    // Delivered before the next frame samples its input.
    void queue(InputEvent e) { pending_.push_back(std::move(e)); }
    // Short forms for a finger (id 0 unless told) and keys.
    void press(engine::Vec2 pos, int finger = 0);
    void move(engine::Vec2 pos, int finger = 0);
    void release(engine::Vec2 pos, int finger = 0);
    void key(engine::Key k);

    int64_t framesDrawn() const { return framesDrawn_; }

  private:
    int width_, height_;
    float frameTime_;
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> delivering_;
    int64_t framesDrawn_ = 0;
};

}  // namespace backend
