/*
 * Posts the callback to a running engine, or calls it before returning when there is none; an
 * empty one is dropped.
 */
#include "platform/MainLoop.h"

#include "engine/core/Engine.h"

namespace platform {

void MainLoop::deliver(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    if (engine::Engine::exists()) {
        engine::Engine::get().post(std::move(fn));
    } else {
        fn();
    }
}

}  // namespace platform
