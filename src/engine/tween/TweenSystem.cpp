/*
 * Runs tweens out of a pool of slots. open() moves an index from the free list to the active list,
 * step() advances the live slots, and an ended slot is first marked dead and later recycled onto
 * the free list. A slot's start value is read by begin() when its delay has run out, and apply()
 * then writes the blended value to the target. busy_ counts the steps and callbacks in progress:
 * while it is above zero a nested step() returns at once and the kill functions leave dead slots
 * for a later pass.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/tween/Easing.h"

namespace engine {
namespace {

// Frame times are floats: sixty steps of 1/60 s must finish a one-second tween, not leave it a
// hair short for an extra frame.
constexpr double kTimeEpsilon = 1e-6;

Vec4 toVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat toQuat(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

// No token means the tween is not tied to an owner, so it counts as alive.
bool alive(const std::shared_ptr<LifeToken>& t) {
    return !t || t->alive;
}

}  // namespace

TweenSystem::TweenSystem() : id_(nextId_++) {
    if (nextId_ == 0) {
        nextId_ = 1;  // 0 marks an empty handle
    }
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::advance() {
    step(Time::delta(), Time::unscaledDelta());
}

void TweenSystem::sceneUnloading() {
    killAll(false);
}

// Adds a separate chunk instead of enlarging one array, so existing slots never move. stepSlot()
// relies on this: it holds a Slot reference while callbacks may open new tweens.
void TweenSystem::grow() {
    const auto base = static_cast<uint32_t>(capacity());
    chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    free_.reserve(capacity());
    active_.reserve(capacity());
    // Pushed high to low so the lowest index is reused first and the live set stays compact.
    for (uint32_t i = kChunkSize; i-- > 0;) {
        free_.push_back(base + i);
    }
}

void TweenSystem::reserve(size_t count) {
    // Counts slots in use as well as free ones, in whole chunks: a count of 300 gives 512.
    while (capacity() < count) {
        grow();
    }
}

TweenSystem::Slot& TweenSystem::open(Kind kind, float duration, Tween& handle) {
    if (free_.empty()) {
        grow();
    }
    const uint32_t index = free_.back();
    free_.pop_back();
    // Callbacks and tokens are not reset here because recycle() has cleared them. The generation
    // is left alone, so handles from the slot's earlier use still fail to match.
    Slot& s = at(index);
    s.state = State::Live;
    s.kind = kind;
    s.ease = Ease::OutQuad;
    s.loopType = LoopType::Restart;
    s.path = RotationPath::Shortest;
    s.started = false;
    s.paused = false;
    s.unscaled = false;
    s.relative = false;
    s.fixedStart = false;
    s.loops = 1;
    s.completedLoops = 0;
    s.duration = duration > 0 ? duration : 0;  // also turns NaN into 0
    s.delay = 0;
    s.elapsed = 0;
    // A tween made during a step first moves in the next one, like one made anywhere else.
    s.bornStep = stepCount_;
    s.transform = nullptr;
    s.target = nullptr;
    s.from = Vec4();
    s.to = Vec4();
    active_.push_back(index);
    handle = Tween(id_, index, s.generation);
    return s;
}

TweenSystem::Slot* TweenSystem::live(uint32_t index, uint32_t generation) {
    if (index >= capacity()) {
        return nullptr;
    }
    Slot& s = at(index);
    return s.state == State::Live && s.generation == generation ? &s : nullptr;
}

TweenSystem::Slot* TweenSystem::slotOf(const Tween& t) {
    TweenSystem* sys = t.system();
    return sys ? sys->live(t.index_, t.generation_) : nullptr;
}

bool TweenSystem::targetAlive(const Slot& s) {
    return alive(s.token) && alive(s.ownerToken);
}

void TweenSystem::step(float scaledDelta, float unscaledDelta) {
    if (busy_ > 0) {
        return;  // stepping from inside a tween callback would run callbacks re-entrantly
    }
    // Raised before the loop, so tweens opened by callbacks during this step carry the same number
    // and are skipped until the next one.
    ++stepCount_;
    ++busy_;
    // Compacts the list in place while keeping start order. keep never passes i, so no unread
    // entry is overwritten, and the size is read again on each pass so that appended tweens are
    // kept too.
    size_t keep = 0;
    // By index: callbacks may start tweens (appended here) or end any tween.
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t index = active_[i];
        Slot& s = at(index);
        if (s.state == State::Live && s.bornStep != stepCount_) {
            stepSlot(s, s.unscaled ? unscaledDelta : scaledDelta);
        }
        if (s.state == State::Dead) {
            recycle(index, s);
        } else {
            active_[keep++] = index;
        }
    }
    active_.resize(keep);
    --busy_;
}

void TweenSystem::stepSlot(Slot& s, float dt) {
    if (s.paused) {
        return;
    }
    if (!targetAlive(s)) {
        markDead(s);
        return;
    }
    if (!s.started) {
        // With a delay of 0.05 and frames of 0.02, the third frame leaves -0.01, and that 0.01
        // goes into the tween's first movement.
        s.delay -= dt;
        if (s.delay > kTimeEpsilon) {
            return;
        }
        dt = s.delay < 0 ? -s.delay : 0.0f;  // the part of this frame after the delay ran out
        s.delay = 0;
        begin(s);
    }
    s.elapsed += dt;
    // Remembered because a callback may end this tween, which changes the generation.
    const uint32_t generation = s.generation;
    for (;;) {
        if (s.elapsed + kTimeEpsilon < s.duration) {
            apply(s, easedAt(s, s.completedLoops, static_cast<float>(s.elapsed / s.duration)));
            fire(s.onUpdate);
            return;
        }
        // A play finished (possibly several, after a long frame).
        const int cycle = s.completedLoops++;
        // Carries the surplus into the next play: a 0.5 s loop at 1.2 s finishes two plays in this
        // frame and continues at 0.2. The max removes the tiny negative rest that the epsilon can
        // leave.
        s.elapsed = s.duration > 0 ? std::max(0.0, s.elapsed - s.duration) : 0.0;
        const bool last = s.loops >= 0 && s.completedLoops >= s.loops;
        apply(s, easedAt(s, cycle, 1.0f));
        // Marked before the callbacks run, so inside them the handle already reads as inactive and
        // killing it does nothing.
        if (last) {
            markDead(s);
        }
        fire(s.onUpdate);
        fire(s.onStepComplete);
        if (last) {
            fire(s.onComplete);
            return;
        }
        if (s.state != State::Live || s.generation != generation || s.duration <= 0) {
            return;  // a callback ended it, or a zero-length loop: one play per frame
        }
        if (!targetAlive(s)) {
            markDead(s);  // a callback destroyed the target outright
            return;
        }
    }
}

// Fills in the start value and makes the end value absolute. It must run once per tween, since a
// second run would add a relative offset again.
void TweenSystem::begin(Slot& s) {
    s.started = true;
    Transform* t = s.transform;
    switch (s.kind) {
        case Kind::Position:
            s.from = Vec4(t->position(), 0);
            break;
        case Kind::LocalPosition:
            s.from = Vec4(t->localPosition(), 0);
            break;
        case Kind::LocalY:
            s.from = Vec4(t->localPosition().y, 0, 0, 0);
            break;
        case Kind::LocalScale:
            s.from = Vec4(t->localScale(), 0);
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            const Quat q = s.kind == Kind::Rotation ? t->rotation() : t->localRotation();
            const Vec3 euler = q.eulerAngles();
            const Vec3 end = s.relative ? euler + s.to.xyz() : s.to.xyz();
            // The end arrives as Euler angles. Here both ends become either Euler angles or
            // quaternions, and apply() decodes them by the same path value, so path must not
            // change afterwards.
            if (s.path == RotationPath::RawEuler) {
                s.from = Vec4(euler, 0);
                s.to = Vec4(end, 0);
            } else {
                s.from = toVec4(q);
                s.to = toVec4(Quat::fromEuler(end));
            }
            return;  // relative already applied
        }
        case Kind::Property:
            if (!s.fixedStart && s.get) {
                s.from = s.get();
            }
            break;
        case Kind::Call:
            return;
    }
    if (s.relative) {
        s.to = s.from + s.to;
    }
}

// An eased value outside 0 to 1 extrapolates: from 0 to 10, 1.1 writes 11.
void TweenSystem::apply(Slot& s, float eased) {
    // The ends are written exactly: from + (to - from) * 1 need not equal to in floats.
    const Vec4 v = eased == 1.0f ? s.to : eased == 0.0f ? s.from : s.from + (s.to - s.from) * eased;
    Transform* t = s.transform;
    switch (s.kind) {
        case Kind::Position:
            t->setPosition(v.xyz());
            break;
        case Kind::LocalPosition:
            t->setLocalPosition(v.xyz());
            break;
        case Kind::LocalY: {
            Vec3 p = t->localPosition();
            p.y = v.x;
            t->setLocalPosition(p);
            break;
        }
        case Kind::LocalScale:
            t->setLocalScale(v.xyz());
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            Quat q;
            // On the shortest path v is ignored, as blending quaternion components is no slerp.
            // The unclamped slerp lets overshooting curves swing past the end.
            if (s.path == RotationPath::RawEuler) {
                q = Quat::fromEuler(v.xyz());
            } else {
                q = eased == 1.0f ? toQuat(s.to)
                                  : Quat::slerpUnclamped(toQuat(s.from), toQuat(s.to), eased);
            }
            if (s.kind == Kind::Rotation) {
                t->setRotation(q);
            } else {
                t->setLocalRotation(q);
            }
            break;
        }
        case Kind::Property:
            if (s.set) {
                s.set(v);
            }
            break;
        case Kind::Call:
            break;
    }
}

float TweenSystem::easedAt(const Slot& s, int cycle, float t) const {
    if (s.loopType == LoopType::Yoyo && (cycle & 1) != 0) {
        t = 1.0f - t;  // odd plays of a yoyo run the forward play backwards
    }
    return Easing::evaluate(s.ease, t);
}

// A yoyo with an even count ends where it began: with 2 loops the last cycle is 1, which maps to
// 0. An endless tween has no last play, so its end value is used.
float TweenSystem::finalEased(const Slot& s) const {
    return s.loops < 0 ? 1.0f : easedAt(s, s.loops - 1, 1.0f);
}

void TweenSystem::finish(Slot& s, bool complete) {
    if (s.state != State::Live) {
        return;
    }
    if (!complete || !targetAlive(s)) {
        markDead(s);
        return;
    }
    ++busy_;  // begin() and apply() may call into the getter and setter
    // A tween still in its delay has no start value yet, and a relative end is still a bare
    // offset.
    if (!s.started) {
        begin(s);
    }
    apply(s, finalEased(s));
    --busy_;
    markDead(s);
    fire(s.onUpdate);
    fire(s.onComplete);
}

// Raising the generation cuts off existing handles at once, while the slot stays in the active
// list with its callbacks intact until recycled.
void TweenSystem::markDead(Slot& s) {
    s.state = State::Dead;
    ++s.generation;
}

// Destroys the callbacks with their captures, so none of them may be running. The caller must also
// drop the index from active_.
void TweenSystem::recycle(uint32_t index, Slot& s) {
    s.state = State::Free;
    s.get = nullptr;
    s.set = nullptr;
    s.onUpdate = nullptr;
    s.onStepComplete = nullptr;
    s.onComplete = nullptr;
    s.token.reset();
    s.ownerToken.reset();
    s.transform = nullptr;
    s.target = nullptr;
    free_.push_back(index);
}

void TweenSystem::fire(std::function<void()>& fn) {
    if (fn) {
        // A counter, not a flag, because a callback can complete another tween and fire that one's
        // callbacks inside its own.
        ++busy_;
        fn();
        --busy_;
    }
}

void TweenSystem::collectIfIdle() {
    // Compacting now would shift entries under a step() or kill loop that is walking the list by
    // index.
    if (busy_ > 0) {
        return;
    }
    size_t keep = 0;
    for (const uint32_t index : active_) {
        Slot& s = at(index);
        if (s.state == State::Dead) {
            recycle(index, s);
        } else {
            active_[keep++] = index;
        }
    }
    active_.resize(keep);
}

int TweenSystem::killTarget(const void* target, bool complete) {
    // Tweens without a target store null, so a null argument must not match them.
    if (!target) {
        return 0;
    }
    int count = 0;
    // Tweens that completion callbacks start meanwhile are not this call's business.
    const size_t n = active_.size();
    // The first n entries stay in place even if callbacks kill more tweens, as nested collection
    // waits for busy_ to reach zero.
    for (size_t i = 0; i < n; ++i) {
        Slot& s = at(active_[i]);
        if (s.state == State::Live && s.target == target) {
            finish(s, complete);
            ++count;
        }
    }
    collectIfIdle();
    return count;
}

int TweenSystem::killAll(bool complete) {
    int count = 0;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = at(active_[i]);
        if (s.state == State::Live) {
            finish(s, complete);
            ++count;
        }
    }
    collectIfIdle();
    return count;
}

int TweenSystem::activeCount() const {
    int count = 0;
    for (const uint32_t index : active_) {
        const Slot& s = at(index);
        if (s.state == State::Live && targetAlive(s)) {
            ++count;
        }
    }
    return count;
}

bool TweenSystem::isTweening(const void* target) const {
    if (!target) {
        return false;
    }
    for (const uint32_t index : active_) {
        const Slot& s = at(index);
        // Paused and delayed tweens count as well.
        if (s.state == State::Live && s.target == target && targetAlive(s)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
