#pragma once
// Base of components that pile items up against a capacity. The count moves with the add and
// remove calls only; replacing the whole list tells the subclass through OnStackChanged.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "kestrio/core/KSEvent.h"

namespace framework {

template <class T>
class StackManager : public engine::Component {
  public:
    int32_t maxStack = 0;
    int32_t currentStack = 0;
    Kestrio::KSEvent<> OnStackListChanged;

    // What a subclass's own list starts from: addAll(StackManager<T>::fields()). The event is
    // left out, since its listeners belong to the object they were added on.
    static engine::FieldList<StackManager> fields() {
        return engine::FieldList<StackManager>()
            .add("maxStack", &StackManager::maxStack)
            .add("currentStack", &StackManager::currentStack);
    }

    const std::vector<T>& stack() const { return _stack; }
    void setStack(std::vector<T> items) {
        _stack = std::move(items);
        OnStackListChanged();
    }

    virtual void AddMeToStack(T item) {
        _stack.push_back(item);
        currentStack += 1;
    }
    virtual void RemoveMeFromStack(T item) {
        auto it = std::find(_stack.begin(), _stack.end(), item);
        if (it != _stack.end()) {
            _stack.erase(it);
        }
        currentStack -= 1;
    }
    bool IsStackFull() const { return currentStack >= maxStack; }

  protected:
    virtual void OnStack_Awake() = 0;
    virtual void OnStackChanged() = 0;
    // Subclasses call this when they are created, beside their own OnStack_Awake.
    void Stack_Awake() {
        OnStackListChanged.add([this] { OnStackChanged(); });
    }

  private:
    std::vector<T> _stack;
};

}  // namespace framework
