#pragma once
// Delayed routines: coroutines that wait scaled or unscaled seconds or a frame between steps.
//
//   Routine blink() { co_await waitSeconds(0.5f); show(); co_await nextFrame(); hide(); }
//   startRoutine(blink());
//
// A routine runs synchronously up to its first wait when started, then resumes at the delayed
// routines step of later frames. It belongs to the component that started it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

enum class WaitKind { None, Frame, Scaled, Unscaled };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
};

class Routine {
  public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

  private:
    void reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

struct RoutineWait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

// Wait this many seconds of scaled time (frozen while the time scale is 0).
inline RoutineWait waitSeconds(float s) {
    return RoutineWait{{WaitKind::Scaled, s}};
}
// Wait this many seconds of real time, whatever the time scale.
inline RoutineWait waitUnscaled(float s) {
    return RoutineWait{{WaitKind::Unscaled, s}};
}
// Wait until the delayed routines step of the next frame.
inline RoutineWait nextFrame() {
    return RoutineWait{{WaitKind::Frame, 0}};
}

// A wait kept as an object, so one can be made once and awaited by any number of routines at
// once: `co_await wait;`. Awaiting only reads it, which is what makes sharing it safe.
class SecondsWait {
  public:
    explicit SecondsWait(float seconds, bool unscaled = false)
        : request_{unscaled ? WaitKind::Unscaled : WaitKind::Scaled, seconds} {}
    float seconds() const { return request_.seconds; }
    bool unscaled() const { return request_.kind == WaitKind::Unscaled; }
    RoutineWait operator co_await() const noexcept { return RoutineWait{request_}; }

  private:
    WaitRequest request_;
};

}  // namespace engine
