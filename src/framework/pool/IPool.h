#pragma once
// Something that hands out items and takes them back.

namespace framework {

template <class T>
class IPool {
  public:
    virtual ~IPool() = default;
    virtual T* Pull() = 0;
    virtual void Push(T* item) = 0;
};

}  // namespace framework
