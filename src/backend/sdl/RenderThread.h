#pragma once
// A thread of the window's own that owns its GL context, as engines on phones draw: the game
// thread hands over a frame's recorded GL calls and goes on with the next frame's logic while
// this one feeds them to the driver (whose front end, on a software rasteriser, costs more than
// the game). At most one frame is handed over and not yet done; handing over the next waits for
// it. GL work that must happen before the game can go on (uploading a new mesh or text) runs
// here too, with the game thread waiting.

#include <SDL2/SDL.h>
#include <time.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

namespace backend {

class RenderThread {
  public:
    using Job = void (*)(void* context);

    RenderThread() = default;
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Starts the thread, which makes `context` current on itself; the caller must have released
    // it first. False (logged) when the thread cannot start.
    bool start(SDL_Window* window, SDL_GLContext context);
    // Lets the work handed over finish, releases the context and ends the thread; the caller may
    // make the context current again then.
    void stop();
    bool running() const { return running_; }
    bool onThread() const { return running_ && std::this_thread::get_id() == thread_.get_id(); }

    // Runs `f` where the context is current and returns once it has: on the thread, after the
    // frame handed over before; right here when no thread runs (or when called on it).
    template <typename F>
    void now(F&& f) {
        if (!running_ || onThread()) {
            f();
            return;
        }
        using Fn = std::remove_reference_t<F>;
        call([](void* p) { (*static_cast<Fn*>(p))(); }, &f);
    }
    // Hands a frame's work over and returns at once, once the frame before is done (that wait
    // blocks: it costs no CPU); `context` must stay valid until the next submit(), now() or
    // waitIdle() returns. Runs the job right here when no thread runs.
    void submit(Job job, void* context);
    // Returns once everything handed over is done.
    void waitIdle();

    // CPU time the thread has used so far, in seconds (0 when it does not run).
    double cpuSeconds() const;

  private:
    void call(Job job, void* context);
    void loop();
    // With the lock held: until no job waits and none runs.
    void waitForRoom(std::unique_lock<std::mutex>& lock);

    std::thread thread_;
    std::atomic<bool> running_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    clockid_t clock_{};

    std::mutex mutex_;
    std::condition_variable changed_;
    Job job_ = nullptr;
    void* jobContext_ = nullptr;
    bool busy_ = false;
    bool stopping_ = false;
    bool started_ = false;
    bool madeCurrent_ = false;
};

// Runs `f` where the GL context is current: through the render thread when there is one.
template <typename F>
void onGlThread(RenderThread* thread, F&& f) {
    if (thread) {
        thread->now(f);
    } else {
        f();
    }
}

}  // namespace backend
