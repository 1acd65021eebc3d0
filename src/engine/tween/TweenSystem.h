#pragma once
// Runs every tween at the tween step of the frame. Tweens live in a pool of slots that is reused
// once warm, so starting, stepping and ending tweens in steady play allocates nothing.
// Get it with Engine::get().module<TweenSystem>(); games usually go through Tweens.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec4.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class TweenSystem : public EngineModule {
  public:
    // What a tween animates.
    enum class Kind : uint8_t {
        Position,       // world position of a transform
        LocalPosition,  // local position of a transform
        LocalY,         // local y alone; x and z stay free for others to move
        LocalScale,
        Rotation,       // world rotation, towards Euler angles
        LocalRotation,  // local rotation, towards Euler angles
        Property,       // any value through getter and setter callbacks
        Call,           // nothing: a timer that fires onComplete
    };

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void advance() override;
    // Nothing survives a scene change: tweens end silently before the scene's objects go.
    void sceneUnloading() override;

    // Steps every running tween; advance() passes this frame's scaled and unscaled time.
    void step(float scaledDelta, float unscaledDelta);

    // Ends the tweens whose target is exactly this pointer; returns how many ended.
    int killTarget(const void* target, bool complete = false);
    int killAll(bool complete = false);
    int activeCount() const;
    bool isTweening(const void* target) const;

    // Grows the pool so that many tweens can run at once without allocating.
    void reserve(size_t count);
    size_t capacity() const { return chunks_.size() * kChunkSize; }

  private:
    friend class Tween;
    friend class Tweens;

    static constexpr uint32_t kChunkSize = 256;

    enum class State : uint8_t { Free, Live, Dead };

    // Hot fields first, callbacks last: stepping a transform tween reads little beyond the top.
    struct Slot {
        uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Call;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        RotationPath path = RotationPath::Shortest;
        bool started = false;
        bool paused = false;
        bool unscaled = false;
        bool relative = false;
        bool fixedStart = false;  // the start value was given, not read from the target
        int loops = 1;
        int completedLoops = 0;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;
        uint64_t bornStep = 0;
        Transform* transform = nullptr;
        const void* target = nullptr;
        std::shared_ptr<LifeToken> token;       // the animated object's
        std::shared_ptr<LifeToken> ownerToken;  // set by Tween::bindTo
        Vec4 from;
        Vec4 to;
        std::function<Vec4()> get;
        std::function<void(const Vec4&)> set;
        std::function<void()> onUpdate;
        std::function<void()> onStepComplete;
        std::function<void()> onComplete;
    };

    // A fresh live slot with default settings; the caller fills in what it animates.
    Slot& open(Kind kind, float duration, Tween& handle);
    Slot& at(uint32_t index) { return chunks_[index / kChunkSize][index % kChunkSize]; }
    const Slot& at(uint32_t index) const { return chunks_[index / kChunkSize][index % kChunkSize]; }
    Slot* live(uint32_t index, uint32_t generation);
    static Slot* slotOf(const Tween& t);
    static bool targetAlive(const Slot& s);
    uint32_t id() const { return id_; }

    void grow();
    void stepSlot(Slot& s, float dt);
    void begin(Slot& s);
    void apply(Slot& s, float eased);
    float easedAt(const Slot& s, int cycle, float t) const;
    float finalEased(const Slot& s) const;
    // Ends a live tween; with complete (and a living target) it lands on its final value first.
    void finish(Slot& s, bool complete);
    void markDead(Slot& s);
    void recycle(uint32_t index, Slot& s);
    // Callbacks run inside a guard: while one runs, ended slots are only marked, never cleared,
    // so a callback can kill its own tween without destroying the function it is running in.
    void fire(std::function<void()>& fn);
    // Frees ended slots at once when no callback or step is running.
    void collectIfIdle();

    static inline uint32_t nextId_ = 1;
    uint32_t id_;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<uint32_t> free_;    // slot indices ready for reuse (a stack)
    std::vector<uint32_t> active_;  // live or ended-but-not-yet-freed slots, in start order
    uint64_t stepCount_ = 0;
    int busy_ = 0;
};

}  // namespace engine
