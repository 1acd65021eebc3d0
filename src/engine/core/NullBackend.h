#pragma once
// The backend an engine uses when it is given none: fixed 1/60 s frames, no input, no picture.

#include "engine/core/Backend.h"

namespace engine {

class NullBackend : public Backend {
  public:
    NullBackend(int width = 1080, int height = 1920, float frameTime = 1.f / 60.f)
        : width_(width), height_(height), frameTime_(frameTime) {}
    float frameDelta() override { return frameTime_; }
    void pollInput(Input&) override {}
    void draw(Engine&) override {}
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }

  private:
    int width_, height_;
    float frameTime_;
};

}  // namespace engine
