/*
 * Looks up the current engine's clock state on each call and keeps nothing here; during a fixed
 * step, delta and elapsed switch to the fixed clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
Time::State& st() {
    return Engine::get().timeState();
}
}  // namespace

float Time::delta() {
    return st().inFixedStep ? kFixedStep : st().delta;
}
float Time::unscaledDelta() {
    return st().unscaledDelta;
}
float Time::elapsed() {
    return static_cast<float>(st().inFixedStep ? st().fixedElapsed : st().elapsed);
}
float Time::unscaledElapsed() {
    return static_cast<float>(st().unscaledElapsed);
}
float Time::scale() {
    return st().scale;
}
void Time::setScale(float s) {
    // A negative scale is stored as 0; there is no upper limit.
    st().scale = s < 0 ? 0 : s;
}
int64_t Time::frameCount() {
    return st().frameCount;
}
bool Time::inFixedStep() {
    return st().inFixedStep;
}

}  // namespace engine
