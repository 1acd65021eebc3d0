/*
 * Runs a start-up that finishes on the main loop, not inside the call that asks for it. Requests
 * made meanwhile join one waiting list, which a single delivered task empties, whether or not the
 * start-up succeeded. Visibility changes go through the same loop, and all of it shares one static
 * state.
 */
#include "platform/AppEvents.h"

#include <vector>

#include "engine/core/Log.h"
#include "platform/Analytics.h"
#include "platform/MainLoop.h"

namespace platform {
namespace {
struct AppEventsState {
    bool initialized = false;
    bool initializing = false;
    bool fails = false;
    // Raised by reset, so a completion queued before it finds a different number and leaves the
    // new state alone.
    unsigned generation = 0;
    std::vector<AppEvents::InitializedCallback> waiting;
    AppEvents::HideGameCallback onHideGame;
};
AppEventsState& state() {
    static AppEventsState s;
    return s;
}
}  // namespace

bool AppEvents::isInitialized() {
    return state().initialized;
}

void AppEvents::initialize(InitializedCallback onInitialized, HideGameCallback onHideGame) {
    AppEventsState& s = state();
    // A later call without a hide-game callback keeps the one given before.
    if (onHideGame) {
        s.onHideGame = std::move(onHideGame);
    }
    if (s.initialized) {
        MainLoop::deliver(std::move(onInitialized));
        return;
    }
    if (onInitialized) {
        s.waiting.push_back(std::move(onInitialized));
    }
    if (s.initializing) {
        return;
    }
    s.initializing = true;
    unsigned generation = s.generation;
    MainLoop::deliver([generation] {
        AppEventsState& st = state();
        if (st.generation != generation) {
            return;
        }
        st.initialized = !st.fails;
        st.initializing = false;
        if (st.initialized) {
            engine::Log::debug("App events client initialised");
        } else {
            engine::Log::debug("App events client could not initialise");
        }
        std::vector<InitializedCallback> waiting;
        // Swapped out first, so a callback that calls initialize again does not grow the list
        // being walked.
        waiting.swap(st.waiting);
        for (auto& fn : waiting) {
            fn();
        }
    });
}

void AppEvents::activateApp() {
    if (!state().initialized) {
        engine::Log::warn("App activation reported before the app events client is initialised");
    }
    engine::Log::info("App activation reported");
    Analytics::appActivation();
}

void AppEvents::setGameShown(bool shown) {
    HideGameCallback callback = state().onHideGame;
    if (callback) {
        MainLoop::deliver([callback, shown] { callback(shown); });
    }
}

void AppEvents::setInitializationFails(bool fails) {
    state().fails = fails;
}

void AppEvents::reset() {
    // Read before the state is replaced, since a fresh state starts again at 0 and could match an
    // old task.
    unsigned next = state().generation + 1;
    state() = AppEventsState{};
    state().generation = next;
}

}  // namespace platform
