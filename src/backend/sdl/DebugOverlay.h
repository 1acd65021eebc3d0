#pragma once
// The developer overlay (F1), drawn with Dear ImGui over everything else: frame rate and frame
// time, what the engine holds, and the options pages of the debug panel model.

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DebugPanel.h"

struct ImGuiContext;

namespace backend {

class DebugOverlay {
  public:
    DebugOverlay() = default;
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // Needs the window's GL context current. False (logged) when ImGui's SDL or OpenGL side
    // does not start.
    bool init(SDL_Window* window, void* glContext);
    void shutdown();

    // Feeds ImGui; true when the overlay is shown and ImGui wants this event for itself.
    bool processEvent(const SDL_Event& event);

    void toggle() { visible_ = !visible_; }
    void setVisible(bool shown) { visible_ = shown; }
    bool visible() const { return visible_; }

    // Draws the overlay last in the frame; nothing while hidden.
    void render();
    // Frames the overlay has drawn, for tests.
    int64_t framesDrawn() const { return framesDrawn_; }

  private:
    // A change made through the overlay, applied once ImGui's frame is over, so a callback that
    // edits the pages does not pull them from under the loop that lists them.
    struct Edit {
        std::string page;
        std::string member;
        platform::DebugPanel::Kind kind;
        int i = 0;
        float f = 0.0f;
        bool b = false;
    };

    void drawWindow();
    void drawPage(const platform::DebugPanel::Page& page);
    void applyEdits();

    ImGuiContext* context_ = nullptr;
    SDL_Window* window_ = nullptr;
    bool sdlReady_ = false;
    bool glReady_ = false;
    bool es_ = false;  // drawing on a GL ES context
    bool visible_ = false;
    int64_t framesDrawn_ = 0;
    uint64_t lastCounter_ = 0;
    static constexpr int kHistory = 120;
    float frameMs_[kHistory] = {};
    int historyAt_ = 0;
    std::vector<Edit> edits_;
};

}  // namespace backend
