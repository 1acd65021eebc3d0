#pragma once
// A named thing in a scene: a transform, an active flag and an ordered list of components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A component class that marks itself with a Component::Kind of its own (not only inherits one):
// looked up by its mark instead of a dynamic_cast.
template <class T>
concept MarkedComponent = requires {
    typename T::KindOwner;
    requires std::is_same_v<typename T::KindOwner, T>;
};

// Whether a dynamic_cast to T succeeds depends only on the class of what is cast, so the answer
// for each class met is kept, by its type_info, in a small table per T (the scene graph is
// single-threaded). A class looks in a short run of entries from a hashed home, so the few classes
// one object holds do not push each other out as they would in a table of one entry per home
// (type_info objects lie close together, and two of one object's classes often shared a home).
template <class T>
struct CastMemo {
    struct Entry {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    // Room for the few dozen component classes a level scene holds, so lookups across the whole
    // scene (findAll) seldom push each other's answers out.
    static constexpr int kBits = 6;
    static constexpr std::size_t kSize = std::size_t{1} << kBits;
    static constexpr std::size_t kRun = 4;
    static inline Entry table[kSize];

    // The entry that keeps type's answer if any does; else the one to write it in: the first free
    // one of its run, or, the run full, its home. Entries are never emptied, so a class kept in
    // the run is always met before a free entry.
    static Entry& entryFor(const std::type_info* type) {
        const std::size_t home = static_cast<std::size_t>(
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) *
             0x9E3779B97F4A7C15ull) >>
            (64 - kBits));
        for (std::size_t k = 0; k < kRun; ++k) {
            Entry& e = table[(home + k) & (kSize - 1)];
            if (e.type == type || !e.type) {
                return e;
            }
        }
        return table[home];
    }
};

// c as a T, or null: a flag test for a marked class; for any other a dynamic_cast, its answer kept
// per class of c.
template <class T, class C>
T* componentCast(C* c) {
    if constexpr (MarkedComponent<T>) {
        return c->isKind(T::kKind) ? static_cast<T*>(c) : nullptr;
    } else if constexpr (requires { static_cast<T*>(c); }) {
        if (!c) {
            return nullptr;
        }
        const std::type_info* type = &typeid(*c);
        auto& e = CastMemo<T>::entryFor(type);
        if (e.type != type) {
            e.is = dynamic_cast<T*>(c) != nullptr;
            e.type = type;
        }
        return e.is ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

class GameObject {
  public:
    // An object's components, in the order they were added. The list's storage comes from the
    // small-block store, as the objects themselves do: a level makes hundreds of these lists.
    using ComponentList =
        std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;

    // Creates an object in the active scene, or as a child of parent.
    static GameObject* create(std::string name = "Object", Transform* parent = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ENGINE_SMALL_BLOCK_STORAGE

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // False once destroyed (at the end of the frame that asked for it).
    bool alive() const { return token_->alive; }
    bool destroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        knowHooks(*raw);
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    // Searches this object, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    const ComponentList& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name);
    void attach(std::unique_ptr<Component> c);
    // The frame hooks a class overrides depend on the class alone: looked up once for each class
    // made by addComponent rather than once for each of the thousands of components a level makes.
    template <class T>
    static void knowHooks(T& c);
    void refreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool dying_ = false;  // its destruction has begun: inactive for good
    size_t arenaIndex_ = 0;
    Scene* scene_ = nullptr;  // set on roots; children report their root's
    std::shared_ptr<LifeToken> token_;
    Transform transform_;
    ComponentList components_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T>
void GameObject::knowHooks(T& c) {
    static const unsigned hooks = Component::overriddenHooks(c);
    c.hooks_ = static_cast<std::uint8_t>(hooks);
    c.hooksKnown_ = true;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get())) {
            out.push_back(t);
        }
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* t = getComponent<T>()) {
        return t;
    }
    for (Transform* ch : transform_.children()) {
        if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    getComponents<T>(out);
    for (Transform* ch : transform_.children()) {
        ch->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().getComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace engine
