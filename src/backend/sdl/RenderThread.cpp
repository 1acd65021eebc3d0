/*
 * Passes GL jobs to one thread through a single slot: submit() fills job_ under mutex_, and loop()
 * empties it, marks itself busy and runs the job with the lock released. Callers and loop() sleep
 * on the same changed_, each with its own condition, so every signal wakes all of them. While
 * running_ is false, submit() runs the job on the caller and the waiting calls return at once.
 */
#include "backend/sdl/RenderThread.h"

#include <pthread.h>

#include "engine/core/Log.h"

namespace backend {

RenderThread::~RenderThread() {
    stop();
}

bool RenderThread::start(SDL_Window* window, SDL_GLContext context) {
    if (running_) {
        return true;
    }
    window_ = window;
    context_ = context;
    stopping_ = false;
    started_ = false;
    madeCurrent_ = false;
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error& e) {
        engine::Log::warn("No render thread ({}); the game thread draws", e.what());
        return false;
    }
    // Sleeps until loop() has tried to take the context, so madeCurrent_ is settled before it is
    // read.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
    if (!madeCurrent_) {
        lock.unlock();
        thread_.join();
        engine::Log::warn("The render thread cannot take the GL context ({}); the game thread "
                          "draws",
                          SDL_GetError());
        return false;
    }
    if (pthread_getcpuclockid(thread_.native_handle(), &clock_) != 0) {
        clock_ = CLOCK_THREAD_CPUTIME_ID;
    }
    running_ = true;
    return true;
}

void RenderThread::stop() {
    if (!running_) {
        return;
    }
    {
        std::unique_lock lock(mutex_);
        waitForRoom(lock);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    running_ = false;
}

void RenderThread::waitForRoom(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return job_ == nullptr && !busy_; });
}

void RenderThread::submit(Job job, void* context) {
    if (!running_) {
        job(context);
        return;
    }
    {
        std::unique_lock lock(mutex_);
        waitForRoom(lock);
        job_ = job;
        jobContext_ = context;
    }
    changed_.notify_all();
}

void RenderThread::call(Job job, void* context) {
    // The context may live on the caller's stack, as the callable from now() does, so this must
    // not return before the job has run.
    submit(job, context);
    waitIdle();
}

void RenderThread::waitIdle() {
    if (!running_) {
        return;
    }
    std::unique_lock lock(mutex_);
    waitForRoom(lock);
}

double RenderThread::cpuSeconds() const {
    if (!running_) {
        return 0.0;
    }
    timespec ts{};
    clock_gettime(clock_, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void RenderThread::loop() {
    // Named for profilers and debuggers (at most 15 characters).
    pthread_setname_np(pthread_self(), "slotsort-render");
    const bool current = SDL_GL_MakeCurrent(window_, context_) == 0;
    {
        std::lock_guard lock(mutex_);
        madeCurrent_ = current;
        started_ = true;
    }
    changed_.notify_all();
    if (!current) {
        return;
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return job_ != nullptr || stopping_; });
        // A job in the slot wins over stopping_, so the thread ends only with the slot empty.
        if (job_ == nullptr) {
            break;
        }
        Job job = job_;
        void* context = jobContext_;
        // Both changes happen under one lock; otherwise waitForRoom() could see an empty slot and
        // no busy thread before the job ran.
        job_ = nullptr;
        busy_ = true;
        lock.unlock();
        changed_.notify_all();
        job(context);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
    lock.unlock();
    // Lets the context go, as no other thread can make it current while this one holds it.
    SDL_GL_MakeCurrent(window_, nullptr);
}

}  // namespace backend
