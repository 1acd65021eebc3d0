#pragma once
// A multicast event of the SDK's hubs: subscribers are called in the order they were added;
// add() returns a handle for remove(). Subscribing from inside a call is allowed; the new
// subscriber is first called on the next raise.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Kestrio {

template <class... Args>
class KSEvent {
  public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint32_t;

    Handle add(Handler h) {
        Handle id = ++next_;
        handlers_.push_back({id, std::move(h)});
        return id;
    }
    void remove(Handle id) {
        for (auto& e : handlers_) {
            if (e.id == id) {
                e.fn = nullptr;
            }
        }
        compact();
    }
    void clear() { handlers_.clear(); }
    bool empty() const {
        for (const auto& e : handlers_) {
            if (e.fn) {
                return false;
            }
        }
        return true;
    }
    size_t count() const {
        size_t n = 0;
        for (const auto& e : handlers_) {
            n += e.fn ? 1 : 0;
        }
        return n;
    }
    // Returns whether anyone was listening.
    bool operator()(Args... args) {
        size_t n = handlers_.size();
        bool any = false;
        ++raising_;
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
            if (handlers_[i].fn) {
                // A copy, so a subscriber that removes itself does not pull the rug.
                Handler fn = handlers_[i].fn;
                fn(args...);
                any = true;
            }
        }
        --raising_;
        compact();
        return any;
    }

  private:
    struct Entry {
        Handle id;
        Handler fn;
    };
    void compact() {
        if (raising_ == 0) {
            std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
        }
    }
    std::vector<Entry> handlers_;
    Handle next_ = 0;
    int raising_ = 0;
};

}  // namespace Kestrio
