#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"

namespace engine {

Component::~Component() {
    token_->alive = false;
}

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::activeAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && token_->alive;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy()) {
        return;
    }
    if (on) {
        becameActive();
    } else {
        runDisable();
    }
}

void Component::becameActive() {
    Engine::get().componentBecameActive(this);
}

void Component::runCreate() {
    if (!created_ && token_->alive) {
        created_ = true;
        onCreate();
    }
}

void Component::runEnable() {
    if (created_ && !enabledNotified_ && !dying_ && activeAndEnabled()) {
        enabledNotified_ = true;
        onEnable();
    }
}

void Component::runDisable() {
    if (enabledNotified_) {
        enabledNotified_ = false;
        if (Engine::exists()) {
            Engine::get().stopRoutinesOf(this);
        }
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine r) {
    return Engine::get().startRoutine(this, std::move(r));
}

RoutineId Component::delayCall(float seconds, std::function<void()> fn, bool unscaled) {
    return Engine::get().delayCall(this, seconds, std::move(fn), unscaled);
}

void Component::stopRoutine(RoutineId id) {
    Engine::get().stopRoutine(id);
}

Component* Component::copyTo(GameObject& dest) const {
    std::unique_ptr<Component> copy = copyListedFields();
    Component* raw = copy.get();
    dest.attach(std::move(copy));
    return raw;
}

std::string Component::className(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

void Component::stopAllRoutines() {
    Engine::get().stopRoutinesOf(this);
}

}  // namespace engine
