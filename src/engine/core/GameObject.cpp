#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Most objects carry a few components: one allocation for their list instead of one per growth.
constexpr size_t kComponentsReserved = 4;
}  // namespace

GameObject::GameObject(std::string name)
    : name_(std::move(name)), token_(makeLifeToken()), transform_(this) {}

GameObject::~GameObject() {
    token_->alive = false;
    // Components go first so their destructors can still look at the object.
    components_.clear();
}

GameObject* GameObject::create(std::string name, Transform* parent) {
    return Engine::get().createObject(std::move(name), parent);
}

Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) {
        t = t->parent();
    }
    return t->gameObject().scene_;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) {
        return;
    }
    activeSelf_ = on;
    transform_.markChanged();
    Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !dying_;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    // Hooks may add components or children, so walk by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now) {
            if (c->enabled_ || !c->created_) {
                c->becameActive();
            }
        } else {
            c->runDisable();
        }
        Engine::get().relist(c);
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        transform_.children_[i]->gameObject().refreshActive(activeInHierarchy_);
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    if (components_.capacity() == 0) {
        components_.reserve(kComponentsReserved);
    }
    components_.push_back(std::move(c));
    transform_.markChanged();
    Engine::get().registerComponent(raw);
    if (activeInHierarchy_) {
        raw->becameActive();
    }
}

}  // namespace engine
