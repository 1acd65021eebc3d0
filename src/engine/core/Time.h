#pragma once
// Frame clock: scaled and unscaled frame time, elapsed time, time scale and the fixed step.

#include <cstdint>

namespace engine {

class Time {
  public:
    static constexpr float kFixedStep = 0.02f;

    static float delta();
    static float unscaledDelta();
    static float elapsed();
    static float unscaledElapsed();
    static float scale();
    static void setScale(float s);
    static int64_t frameCount();
    // During a fixed step, delta() reports the fixed step as physics code expects.
    static bool inFixedStep();

    // State owned by the engine; the statics above read the current engine's.
    struct State {
        float delta = 0;
        float unscaledDelta = 0;
        double elapsed = 0;
        double unscaledElapsed = 0;
        double fixedElapsed = 0;
        float scale = 1;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    };
};

}  // namespace engine
