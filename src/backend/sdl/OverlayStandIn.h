#pragma once
// Stand-ins for the 2D passes (world labels, screen canvases, debug panel) until their real
// classes land beside this file; same calls, nothing drawn.

#include <SDL2/SDL.h>

#include "engine/math/Mat4.h"

namespace backend {

class UiPassStandIn {
  public:
    bool init() { return true; }
    void shutdown() {}
    void drawWorldText(const engine::Mat4&, const engine::Mat4&) {}
    void drawCanvases(int, int) {}
};

class DebugPanelStandIn {
  public:
    bool init(SDL_Window*, void*) { return true; }
    void shutdown() {}
    bool processEvent(const SDL_Event&) { return false; }
    void toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    void render() {}

  private:
    bool visible_ = false;
};

}  // namespace backend
