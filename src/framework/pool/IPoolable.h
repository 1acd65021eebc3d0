#pragma once
// An item a pool hands out: it is told how to go back, and can go back by itself.

#include <functional>

namespace framework {

template <class T>
class IPoolable {
  public:
    virtual ~IPoolable() = default;
    virtual void Initialize(std::function<void(T*)> returnAction) = 0;
    virtual void ReturnToPool() = 0;
};

}  // namespace framework
