/*
 * Implements the handle's calls by looking its slot up afresh each time through
 * TweenSystem::slotOf(), which gives null for an empty or outdated handle, and the call then does
 * nothing. Setters write straight into the slot and return the handle for chaining. Delay,
 * relative and path are refused once the tween has started, because begin() has by then worked
 * them into the slot's start and end values.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenSystem* Tween::system() const {
    if (system_ == 0 || !Engine::exists()) {
        return nullptr;
    }
    // The id check keeps a handle from an earlier engine (tests make many) from reaching
    // into this one's slots.
    TweenSystem* sys = Engine::get().findModule<TweenSystem>();
    return sys && sys->id() == system_ ? sys : nullptr;
}

Tween& Tween::ease(Ease e) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        s->ease = e;
    }
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (auto* s = TweenSystem::slotOf(*this); s && !s->started) {
        // The comparison also turns NaN into 0.
        s->delay = seconds > 0 ? seconds : 0;
    }
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        // Any negative count means endless and 0 is raised to one play. A running tween meets the
        // new count when its current play ends.
        s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        s->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::relative(bool on) {
    if (auto* s = TweenSystem::slotOf(*this); s && !s->started) {
        s->relative = on;
    }
    return *this;
}

Tween& Tween::path(RotationPath p) {
    if (auto* s = TweenSystem::slotOf(*this); s && !s->started) {
        s->path = p;
    }
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        s->onUpdate = std::move(fn);
    }
    return *this;
}

Tween& Tween::onStepComplete(std::function<void()> fn) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        s->onStepComplete = std::move(fn);
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        s->onComplete = std::move(fn);
    }
    return *this;
}

Tween& Tween::bindTo(const void* target, std::shared_ptr<LifeToken> token) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        // Replaces the earlier target, so killTarget() matches this pointer from now on. The
        // animated object's own token is kept beside the owner's, and the death of either ends the
        // tween.
        s->target = target;
        s->ownerToken = std::move(token);
    }
    return *this;
}

void Tween::pause() {
    if (auto* s = TweenSystem::slotOf(*this)) {
        s->paused = true;
    }
}

void Tween::play() {
    if (auto* s = TweenSystem::slotOf(*this)) {
        s->paused = false;
    }
}

void Tween::kill(bool complete) {
    if (auto* s = TweenSystem::slotOf(*this)) {
        // The slot itself is freed at the next step; scanning for it here would make killing
        // many tweens one by one quadratic.
        system()->finish(*s, complete);
    }
}

bool Tween::isActive() const {
    // The slot of a destroyed target stays live until a step notices, so the tokens are checked
    // here too.
    const auto* s = TweenSystem::slotOf(*this);
    return s && TweenSystem::targetAlive(*s);
}

bool Tween::isPlaying() const {
    const auto* s = TweenSystem::slotOf(*this);
    return s && TweenSystem::targetAlive(*s) && !s->paused;
}

}  // namespace engine
