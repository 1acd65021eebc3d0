/*
 * Plays clips on an object's transforms as a state machine driven by named parameters. Adding
 * parameters, states or transitions marks the resolved tables dirty, and the next update() or
 * play() has rebuild() turn the names into the indices that the per-frame code uses. Each update()
 * advances the clocks, takes at most one transition through holds() and enter(), then lets apply()
 * sample the current clip and write the pose. enter() captures the pose that apply() blends from
 * while a fade runs.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace engine {

namespace {

const char* typeName(Animator::ParamType t) {
    switch (t) {
        case Animator::ParamType::Bool:
            return "bool";
        case Animator::ParamType::Integer:
            return "integer";
        case Animator::ParamType::Float:
            return "float";
        case Animator::ParamType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

void Animator::addParameter(std::string name, ParamType type, float defaultValue) {
    if (findParam(name) >= 0) {
        Log::warn("Animator parameter '{}' is declared twice; keeping the first", name);
        return;
    }
    // A trigger starts unset whatever default was passed, so an IsTrue test on it fails until
    // setTrigger() is called.
    if (type == ParamType::Trigger) {
        defaultValue = 0;
    }
    params_.push_back({std::move(name), type, defaultValue});
    dirty_ = true;
}

void Animator::addState(std::string name, AnimClip clip, float stateSpeed) {
    if (findState(name) >= 0) {
        Log::warn("Animator state '{}' is declared twice; keeping the first", name);
        return;
    }
    states_.push_back({std::move(name), std::move(clip), stateSpeed, {}});
    dirty_ = true;
}

void Animator::setDefaultState(std::string name) {
    // The tables stay as they are because update() looks this name up itself while no state is
    // current. Once a state has been entered, a new default has no effect.
    defaultState_ = std::move(name);
}

void Animator::addTransition(Transition t) {
    transitions_.push_back(std::move(t));
    dirty_ = true;
}

int Animator::findParam(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::findState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A missing parameter or one of another type is a scene mistake: say so once and leave it.
const Animator::Param* Animator::param(std::string_view name, ParamType type,
                                       const char* action) const {
    int i = findParam(name);
    const Param* p = i >= 0 ? &params_[static_cast<size_t>(i)] : nullptr;
    if (p && p->type == type) {
        return p;
    }
    // One list serves both mistakes, so a name that has warned once stays silent even if it is
    // later misused in the other way. After the null result, setters do nothing and getters return
    // false or 0.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        if (p) {
            Log::warn("Animator parameter '{}' on '{}' is a {}, not a {}", name,
                      gameObject().name(), typeName(p->type), typeName(type));
        } else {
            Log::warn("Animator on '{}' has no parameter '{}' to {}", gameObject().name(), name,
                      action);
        }
    }
    return nullptr;
}

Animator::Param* Animator::param(std::string_view name, ParamType type, const char* action) {
    // as_const selects the const overload; without it this function would call itself endlessly.
    // The cast only gives back the write access that a non-const caller already has.
    return const_cast<Param*>(std::as_const(*this).param(name, type, action));
}

void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = param(name, ParamType::Bool, "set")) {
        p->value = value ? 1.0f : 0.0f;
    }
}

bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name, ParamType::Bool, "read");
    return p && p->value != 0;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Param* p = param(name, ParamType::Integer, "set")) {
        // All parameter types share one float, which holds whole numbers exactly up to 16777216.
        p->value = static_cast<float>(value);
    }
}

int Animator::getInteger(std::string_view name) const {
    const Param* p = param(name, ParamType::Integer, "read");
    return p ? static_cast<int>(p->value) : 0;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Param* p = param(name, ParamType::Float, "set")) {
        p->value = value;
    }
}

float Animator::getFloat(std::string_view name) const {
    const Param* p = param(name, ParamType::Float, "read");
    return p ? p->value : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
    if (Param* p = param(name, ParamType::Trigger, "set")) {
        p->value = 1;
    }
}

void Animator::resetTrigger(std::string_view name) {
    if (Param* p = param(name, ParamType::Trigger, "reset")) {
        p->value = 0;
    }
}

const std::string& Animator::currentState() const {
    // Static, so the returned reference stays valid after the call when no state is current.
    static const std::string kNone;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

// Resolves names to indices for the per-frame code. Three pairs must stay parallel: a state's
// bindings with its clip's tracks, fadeFrom_ with bindings_, and resolved_ with transitions_.
void Animator::rebuild() {
    dirty_ = false;
    bindings_.clear();
    for (State& s : states_) {
        s.bindings.clear();
        for (const AnimClip::Track& track : s.clip.tracks) {
            Transform* target = track.path.empty() ? &transform() : transform().find(track.path);
            if (!target) {
                Log::warn("Animator on '{}': clip '{}' animates '{}', which is not there",
                          gameObject().name(), s.clip.name, track.path);
                // The placeholder keeps later tracks at their own index; apply() skips negative
                // entries.
                s.bindings.push_back(-1);
                continue;
            }
            // States that animate the same property of the same transform share one binding, so a
            // pose captured on leaving one state lines up with the tracks of the next.
            auto same = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
                return b.target.get() == target && b.property == track.property;
            });
            if (same == bindings_.end()) {
                bindings_.push_back({Ref<Transform>(target), track.property});
                same = bindings_.end() - 1;
            }
            s.bindings.push_back(static_cast<int>(same - bindings_.begin()));
        }
    }
    fadeFrom_.assign(bindings_.size(), Vec3{});

    resolved_.clear();
    for (const Transition& t : transitions_) {
        Resolved r;
        // Here -1 stands for any state, but findState() also returns -1 for an unknown name. The
        // check below tells the two apart by looking at t.from.
        r.from = t.from.empty() ? -1 : findState(t.from);
        r.to = findState(t.to);
        if (r.to < 0 || (!t.from.empty() && r.from < 0)) {
            Log::warn("Animator on '{}': transition '{}' -> '{}' names a missing state; ignored",
                      gameObject().name(), t.from, t.to);
            // update() skips entries whose target is negative. The entry is still stored, so that
            // indices keep matching transitions_.
            r.to = -1;
        }
        for (const Condition& c : t.conditions) {
            int p = findParam(c.parameter);
            if (p < 0) {
                Log::warn("Animator on '{}': transition '{}' -> '{}' tests missing parameter '{}'",
                          gameObject().name(), t.from, t.to, c.parameter);
            }
            // A missing parameter is kept as -1, which makes holds() refuse the transition.
            r.params.push_back(p);
        }
        resolved_.push_back(std::move(r));
    }
}

// Tests the exit time first, then requires all conditions to pass. Needs a current state and
// resolved tables.
bool Animator::holds(const Transition& t, const Resolved& r) const {
    if (t.exitTime >= 0 || t.conditions.empty()) {
        const AnimClip& clip = states_[static_cast<size_t>(current_)].clip;
        float len = clip.length();
        // stateTime_ is not wrapped, so a looping clip can pass 1: after 3 seconds of a 2 second
        // clip, played is 1.5. A clip without length counts as fully played at once.
        float played = len > 0 ? stateTime_ / len : 1.0f;
        if (played < (t.exitTime >= 0 ? t.exitTime : 1.0f)) {
            return false;
        }
    }
    for (size_t i = 0; i < t.conditions.size(); ++i) {
        if (r.params[i] < 0) {
            return false;
        }
        float v = params_[static_cast<size_t>(r.params[i])].value;
        const Condition& c = t.conditions[i];
        bool ok = false;
        switch (c.test) {
            case Test::IsTrue:
                ok = v != 0;
                break;
            case Test::IsFalse:
                ok = v == 0;
                break;
            case Test::Greater:
                ok = v > c.threshold;
                break;
            case Test::Less:
                ok = v < c.threshold;
                break;
            // Equality is exact, so a float parameter must hold precisely the threshold value.
            case Test::Equals:
                ok = v == c.threshold;
                break;
            case Test::NotEquals:
                ok = v != c.threshold;
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

Vec3 Animator::read(const Binding& b) const {
    Transform* t = b.target.get();
    if (!t) {
        return {};
    }
    switch (b.property) {
        case AnimClip::Property::LocalPosition:
            return t->localPosition();
        case AnimClip::Property::LocalScale:
            return t->localScale();
        case AnimClip::Property::LocalEulerAngles:
            return t->localEulerAngles();
    }
    return {};
}

void Animator::write(const Binding& b, const Vec3& v) const {
    Transform* t = b.target.get();
    if (!t) {
        return;
    }
    switch (b.property) {
        case AnimClip::Property::LocalPosition:
            t->setLocalPosition(v);
            break;
        case AnimClip::Property::LocalScale:
            t->setLocalScale(v);
            break;
        case AnimClip::Property::LocalEulerAngles:
            t->setLocalEulerAngles(v);
            break;
    }
}

// Starts a state from time 0. The caller must have run rebuild() and pass a valid index, since
// fadeFrom_ is filled by binding index.
void Animator::enter(int state, float fade) {
    // The cross-fade starts from wherever the object is now, even halfway through another fade.
    for (size_t b = 0; b < bindings_.size(); ++b) {
        fadeFrom_[b] = read(bindings_[b]);
    }
    current_ = state;
    stateTime_ = 0;
    fadeTime_ = 0;
    // A zero or negative fade leaves fading_ off, so apply() uses full weight and never divides by
    // a zero duration.
    fadeDuration_ = std::max(0.0f, fade);
    fading_ = fadeDuration_ > 0;
}

// Writes only what the current clip has tracks for; other bound properties keep the value they
// last had.
void Animator::apply() {
    const State& s = states_[static_cast<size_t>(current_)];
    const float time = s.clip.clipTime(stateTime_);
    // The weight of the clip against the captured pose: 0.1 seconds into a 0.25 second fade gives
    // 0.4.
    const float w = fading_ ? MathUtil::clamp01(fadeTime_ / fadeDuration_) : 1.0f;
    for (size_t k = 0; k < s.clip.tracks.size(); ++k) {
        int b = s.bindings[k];
        if (b < 0) {
            continue;
        }
        const AnimClip::Track& track = s.clip.tracks[k];
        const Binding& binding = bindings_[static_cast<size_t>(b)];
        Vec3 v = track.sample(time);
        if (w < 1) {
            Vec3 from = fadeFrom_[static_cast<size_t>(b)];
            if (track.property == AnimClip::Property::LocalEulerAngles) {
                // Euler angles read back in [0, 360); turn the short way towards the clip.
                for (int i = 0; i < 3; ++i) {
                    // Re-expresses the start angle relative to the clip's angle: from 350 towards
                    // 10, the start becomes -10 and the blend crosses 0 instead of sweeping back
                    // through 180.
                    from[i] = v[i] + MathUtil::deltaAngle(v[i], from[i]);
                }
            }
            v = lerpUnclamped(from, v, w);
        }
        write(binding, v);
    }
    // Cleared only after the full-weight pose is written, so later frames skip the blend.
    if (fading_ && w >= 1) {
        fading_ = false;
    }
}

void Animator::play(std::string_view state) {
    if (dirty_) {
        rebuild();
    }
    int i = findState(state);
    if (i < 0) {
        Log::warn("Animator on '{}' has no state '{}' to play", gameObject().name(), state);
        return;
    }
    enter(i, 0);
    // Writes the pose now, so the new state shows without waiting for the next update().
    apply();
}

void Animator::update(float dt) {
    // Leaving here guarantees that index 0 and states_.front() exist below.
    if (states_.empty()) {
        return;
    }
    if (dirty_) {
        rebuild();
    }
    if (current_ < 0) {
        int first = defaultState_.empty() ? 0 : findState(defaultState_);
        if (first < 0) {
            Log::warn("Animator on '{}' has no default state '{}'; starting in '{}'",
                      gameObject().name(), defaultState_, states_.front().name);
            first = 0;
        }
        // The first step adds no time, so the starting state begins at 0. Transitions are still
        // tested in this same step.
        enter(first, 0);
    } else {
        // The state's own speed scales the clip clock but not the fade clock. With state speed 2
        // the clip runs twice as fast while a 0.25 second fade keeps its length.
        stateTime_ += dt * speed * states_[static_cast<size_t>(current_)].speed;
        if (fading_) {
            fadeTime_ += dt * speed;
        }
    }
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const Transition& t = transitions_[i];
        const Resolved& r = resolved_[i];
        // A negative r.from matches any current state; a negative r.to marks a transition that
        // rebuild() rejected.
        if (r.to < 0 || (r.from >= 0 && r.from != current_)) {
            continue;
        }
        // A trigger is used up when its transition fires, so it may restart the current state once
        // per setting.
        bool usesTrigger = false;
        for (int p : r.params) {
            usesTrigger |= p >= 0 && params_[static_cast<size_t>(p)].type == ParamType::Trigger;
        }
        // A bool that still holds must not restart the state it already led to.
        if (r.to == current_ && !usesTrigger) {
            continue;
        }
        if (!holds(t, r)) {
            continue;
        }
        for (int p : r.params) {
            // Indexing without a sign check works here because holds() has already refused any
            // transition with a missing parameter. Triggers are cleared only now, so a transition
            // that fails leaves them set for another.
            if (params_[static_cast<size_t>(p)].type == ParamType::Trigger) {
                params_[static_cast<size_t>(p)].value = 0;
            }
        }
        enter(r.to, t.duration);
        // Stopping at the first match keeps the order of addition as the priority, and a chain of
        // states advances one step per update.
        break;
    }
    // Runs after the transition check, so a newly entered state writes its pose in the same frame.
    apply();
}

void Animator::onFrame() {
    update(useUnscaledTime ? Time::unscaledDelta() : Time::delta());
}

}  // namespace engine
