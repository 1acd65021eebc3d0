#pragma once
// What drives the engine: a clock, an input source, a screen and a picture. The app picks one
// (headless or a window) and hands it to the engine; game code never sees which.

namespace engine {

class Engine;
class Input;

class Backend {
  public:
    virtual ~Backend() = default;
    // Real seconds the coming frame stands for.
    virtual float frameDelta() = 0;
    // Moves raw events gathered since the last frame into the engine's input.
    virtual void pollInput(Input& input) = 0;
    virtual void draw(Engine& engine) = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // A window that was closed, for instance.
    virtual bool quitRequested() const { return false; }
    // Holds the frame to the target frame rate, when the backend runs in real time.
    virtual void endFrame(int /*targetFrameRate*/) {}
    // Called instead of a frame's work while the app is paused: a real-time backend sleeps
    // until its next event (or a short while) rather than spin.
    virtual void waitWhilePaused() {}
};

}  // namespace engine
