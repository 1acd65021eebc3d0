#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the hooks below in the
// frame order of the house plan; a component reaches its object, its transform and the other
// components of its object through it.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SmallBlocks.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

class Component {
  public:
    // Engine classes that systems look for in every frame mark themselves with one of these, so
    // they are told apart by a flag rather than a dynamic_cast; subclasses inherit the mark.
    enum Kind : std::uint8_t {
        kPlainKind = 0,
        kRectTransformKind = 1,
        kCanvasKind = 2,
        kCanvasGroupKind = 4,
        kGraphicKind = 8,
        kButtonKind = 16,
    };

    Component() : token_(makeLifeToken()) {}
    // A copy belongs to nobody until the engine attaches it; only the enabled flag carries over.
    Component(const Component& o)
        : token_(makeLifeToken()), enabled_(o.enabled_), kind_(o.kind_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();
    // A level makes and drops components by the thousand.
    ENGINE_SMALL_BLOCK_STORAGE

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool alive() const { return token_->alive; }
    bool destroyQueued() const { return destroyQueued_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // True when enabled and its object is active in the hierarchy.
    bool activeAndEnabled() const;
    bool isKind(Kind k) const { return (kind_ & k) != 0; }

    template <class T>
    T* getComponent() const;

    // Delayed routines owned by this component: they end when it is disabled or destroyed.
    RoutineId startRoutine(Routine r);
    RoutineId delayCall(float seconds, std::function<void()> fn, bool unscaled = false);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Copies this component (fields as they stand); used when a template is cloned.
    virtual std::unique_ptr<Component> cloneComponent() const = 0;
    // A fresh component of this exact type with the fields of its class's FieldList copied from
    // this one and everything else at its defaults; belongs to nobody yet. Throws
    // std::invalid_argument, naming the class, when the class declares no list of its own or
    // cannot be made without arguments.
    virtual std::unique_ptr<Component> copyListedFields() const = 0;
    // Adds copyListedFields() to dest and returns it. The fields are in place before dest's
    // creation hooks see the new component, as with a clone.
    Component* copyTo(GameObject& dest) const;

    // The readable name of a component class, for messages.
    static std::string className(const std::type_info& type);

  protected:
    explicit Component(Kind kind) : token_(makeLifeToken()), kind_(kind) {}
    // Tells the layouts above it that something they read from this component changed.
    void markChanged();

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onFixedStep() {}
    virtual void onLateFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onAppQuit() {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class Physics;
    friend class HookList;

    // The lists a component can be on, each a HookList of the engine.
    enum ListSlot { kFirstFrameList, kFixedStepList, kFrameList, kLateFrameList, kListCount };
    // The frame hooks its class overrides, as bits of (1 << ListSlot); set when attached. A
    // component whose class has none never needs its first frame marked, so it joins no list.
    static unsigned overriddenHooks(const Component& c);

    // Started, enabled and its object active: what the per-frame passes ask of their members,
    // which leave the lists when they die.
    bool runsHooks() const;

    void runCreate();
    void runEnable();
    void runDisable();
    void becameActive();

    GameObject* owner_ = nullptr;
    std::shared_ptr<LifeToken> token_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // onEnable ran and onDisable has not yet
    bool destroyQueued_ = false;
    bool queuedCreate_ = false;
    bool dying_ = false;  // its destruction has begun: never enabled again
    bool startedRoutines_ = false;  // it has owned a delayed routine: stopping them must look
    bool frameHookIdle_ = false;    // its per-frame hook is switched off (Engine::setFrameHookIdle)
    std::uint8_t kind_ = kPlainKind;
    std::uint8_t hooks_ = 0;
    bool hooksKnown_ = false;  // a copy takes its original's: the class is the same
    size_t registryIndex_ = 0;
    std::uint32_t deferredSlot_ = 0;
    std::uint32_t listSlots_[kListCount] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
};

// Gives a component type its copy operation: class Spinner : public ComponentOf<Spinner> {...}.
// A second argument derives from another component type.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::unique_ptr<Component> copyListedFields() const override {
        if constexpr (!DeclaresFields<Derived>) {
            throw std::invalid_argument(Component::className(typeid(Derived)) +
                                        " declares no field list to copy");
        } else if constexpr (!std::is_default_constructible_v<Derived>) {
            throw std::invalid_argument(Component::className(typeid(Derived)) +
                                        " cannot be made without arguments");
        } else {
            // Built once per class: the list is fixed code.
            static const FieldList<Derived> list = Derived::fields();
            auto fresh = std::make_unique<Derived>();
            list.copy(static_cast<const Derived&>(*this), *fresh);
            return fresh;
        }
    }
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

inline bool Component::runsHooks() const {
    return started_ && enabled_ && owner_->activeInHierarchy();
}

// Inline: the frame passes and the UI ask it thousands of times a frame.
inline bool Component::activeAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && token_->alive;
}
}  // namespace engine
