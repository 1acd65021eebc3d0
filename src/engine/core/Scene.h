#pragma once
// A loaded scene: its build index and its root objects in order.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class GameObject;
    int buildIndex_;
    std::string name_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
