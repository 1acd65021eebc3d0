#pragma once
// A service that the engine drives at fixed points of the frame (physics, tweens, UI events,
// audio...). Modules are owned by the engine and made on first use: Engine::get().module<T>().

namespace engine {

class EngineModule {
  public:
    virtual ~EngineModule() = default;
    // After input is sampled, before first-frame hooks.
    virtual void afterInput() {}
    // After each fixed step's hooks, with the step's length.
    virtual void afterFixedStep(float /*step*/) {}
    // The tween step of the frame.
    virtual void advance() {}
    // After late hooks, just before drawing.
    virtual void beforeDraw() {}
    // Before the objects of an unloading scene are destroyed.
    virtual void sceneUnloading() {}
};

}  // namespace engine
