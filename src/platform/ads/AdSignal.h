#pragma once
// A notification of a simulated ad network: every handler added is called, in the order added.
// A handler may remove itself (or add others) while it is being called.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform::ads {

template <class... Args>
class AdSignal {
  public:
    using Handler = std::function<void(Args...)>;

    int add(Handler h) {
        list_.push_back({++next_, std::move(h)});
        return next_;
    }
    void remove(int id) {
        for (auto& e : list_) {
            if (e.id == id) {
                e.fn = nullptr;
            }
        }
        prune();
    }
    void clear() { list_.clear(); }
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& e : list_) {
            n += e.fn ? 1 : 0;
        }
        return n;
    }
    void operator()(Args... args) {
        ++raising_;
        for (std::size_t i = 0, n = list_.size(); i < n && i < list_.size(); ++i) {
            if (list_[i].fn) {
                Handler fn = list_[i].fn;
                fn(args...);
            }
        }
        --raising_;
        prune();
    }

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    void prune() {
        if (raising_ == 0) {
            std::erase_if(list_, [](const Entry& e) { return !e.fn; });
        }
    }
    std::vector<Entry> list_;
    int next_ = 0;
    int raising_ = 0;
};

}  // namespace platform::ads
