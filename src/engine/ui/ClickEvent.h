#pragma once
// The actions a control runs when it is clicked, in the order they were added.

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

class ClickEvent {
  public:
    void addListener(std::function<void()> fn);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Runs the listeners as they stood when the click began, so one may add or remove
    // listeners (or destroy the control) without upsetting the rest.
    void invoke() const;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
