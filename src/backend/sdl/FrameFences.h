#pragma once
// Bounds the frames the GL driver is still drawing. Without vsync nothing holds the game back
// when the driver falls behind (Mesa's software rasteriser on the offscreen driver does, by far),
// and every queued frame keeps its commands and buffers alive: memory then grows with each frame.
// One fence marks the end of each frame's commands, and a new frame starts only once the frame
// `limit` frames back is done.

#include <array>

#include "backend/sdl/GlApi.h"

namespace backend {

class FrameFences {
  public:
    static constexpr int kMaxLimit = 4;

    // `limit` is clamped to 1..kMaxLimit.
    explicit FrameFences(int limit);
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    // Before a frame's work: waits until fewer than `limit` frames are in flight.
    void waitForRoom();
    // After a frame's last command (the swap).
    void frameSubmitted();
    // Drops every fence; call it while the context that made them is current, before it goes.
    void clear();

    // Frames fenced and not yet seen finished.
    int inFlight() const { return count_; }

  private:
    // True once the fence is signalled; false when the driver fails it or takes far too long.
    static bool waitFor(GLsync fence);
    void dropOldest();

    int limit_;
    std::array<GLsync, kMaxLimit> ring_{};
    int first_ = 0;
    int count_ = 0;
    bool warned_ = false;
};

}  // namespace backend
