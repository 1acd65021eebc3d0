#pragma once
// The actions a control runs when it is clicked, in the order they were added.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ClickEvent {
  public:
    void addListener(std::function<void()> fn);
    void removeAllListeners() { listeners_.reset(); }
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }
    // Runs the listeners as they stood when the click began, so one may add or remove
    // listeners (or destroy the control) without upsetting the rest.
    void invoke() const;

  private:
    using List = std::vector<std::function<void()>>;
    // Replaced, never changed in place: invoke holds on to the list as it stood, which costs no
    // copy, so running the actions allocates nothing.
    std::shared_ptr<const List> listeners_;
};

}  // namespace engine
