#include "engine/ui/ClickEvent.h"

namespace engine {

void ClickEvent::addListener(std::function<void()> fn) {
    if (fn) {
        listeners_.push_back(std::move(fn));
    }
}

void ClickEvent::invoke() const {
    if (listeners_.empty()) {
        return;
    }
    std::vector<std::function<void()>> snapshot = listeners_;
    for (const auto& fn : snapshot) {
        fn();
    }
}

}  // namespace engine
