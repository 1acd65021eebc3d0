#include "backend/sdl/FrameFences.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace backend {

namespace {
// A wait is cut into slices so the first one can ask the driver to flush and a driver that never
// signals holds the game for seconds, not forever.
constexpr GLuint64 kSliceNs = 100'000'000;
constexpr int kSlices = 50;
}  // namespace

FrameFences::FrameFences(int limit) : limit_(std::clamp(limit, 1, kMaxLimit)) {}

void FrameFences::waitForRoom() {
    while (count_ >= limit_) {
        if (!waitFor(ring_[static_cast<size_t>(first_)]) && !warned_) {
            warned_ = true;
            engine::Log::warn(
                "The GL driver did not report a frame finished; frames go on without waiting for "
                "that one");
        }
        dropOldest();
    }
}

void FrameFences::frameSubmitted() {
    if (count_ >= kMaxLimit) {
        // Only when frames are submitted without waitForRoom in between.
        dropOldest();
    }
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) {
        return;
    }
    ring_[static_cast<size_t>((first_ + count_) % kMaxLimit)] = fence;
    ++count_;
}

void FrameFences::clear() {
    while (count_ > 0) {
        dropOldest();
    }
    first_ = 0;
}

bool FrameFences::waitFor(GLsync fence) {
    GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
    for (int i = 0; i < kSlices; ++i) {
        GLenum r = glClientWaitSync(fence, flags, kSliceNs);
        if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED) {
            return true;
        }
        if (r != GL_TIMEOUT_EXPIRED) {
            return false;
        }
        flags = 0;
    }
    return false;
}

void FrameFences::dropOldest() {
    glDeleteSync(ring_[static_cast<size_t>(first_)]);
    ring_[static_cast<size_t>(first_)] = nullptr;
    first_ = (first_ + 1) % kMaxLimit;
    --count_;
}

}  // namespace backend
