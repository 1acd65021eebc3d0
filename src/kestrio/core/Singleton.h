#pragma once
// The SDK's lazily made single instance of a plain class: made with its default constructor on
// first use, inside a lock, after a second look for one made meanwhile.

#include <atomic>
#include <memory>
#include <mutex>

namespace Kestrio {

template <class T>
class Singleton {
  public:
    static T& Instance() {
        T* p = instance().load(std::memory_order_acquire);
        if (!p) {
            std::lock_guard<std::mutex> lock(mutex());
            p = instance().load(std::memory_order_relaxed);
            if (!p) {
                static std::unique_ptr<T> owned;
                owned = std::make_unique<T>();
                p = owned.get();
                instance().store(p, std::memory_order_release);
            }
        }
        return *p;
    }

  private:
    static std::atomic<T*>& instance() {
        static std::atomic<T*> p{nullptr};
        return p;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};

}  // namespace Kestrio
