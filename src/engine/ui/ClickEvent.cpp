#include "engine/ui/ClickEvent.h"

namespace engine {

void ClickEvent::addListener(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
    next->push_back(std::move(fn));
    listeners_ = std::move(next);
}

void ClickEvent::invoke() const {
    // A listener that replaces or drops the list leaves this copy of the handle alone.
    const std::shared_ptr<const List> snapshot = listeners_;
    if (!snapshot) {
        return;
    }
    for (const auto& fn : *snapshot) {
        fn();
    }
}

}  // namespace engine
