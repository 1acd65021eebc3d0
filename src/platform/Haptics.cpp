/*
 * Forwards patterns to one replaceable backend behind an on/off switch. The backend pointer is
 * never left null, so it is used unchecked.
 */
#include "platform/Haptics.h"

#include "platform/DesktopHaptics.h"

namespace platform {
namespace {
struct HapticsState {
    bool enabled = true;
    std::shared_ptr<HapticsBackend> backend = std::make_shared<DesktopHaptics>();
};
HapticsState& state() {
    static HapticsState s;
    return s;
}
}  // namespace

void Haptics::play(HapticPattern pattern) {
    if (state().enabled) {
        state().backend->play(pattern);
    }
}

void Haptics::setEnabled(bool on) {
    state().enabled = on;
}
bool Haptics::enabled() {
    return state().enabled;
}

void Haptics::setBackend(std::shared_ptr<HapticsBackend> backend) {
    state().backend = backend ? std::move(backend) : std::make_shared<DesktopHaptics>();
}

// The reference holds only while this backend stays installed; setBackend or reset may destroy it.
HapticsBackend& Haptics::backend() {
    return *state().backend;
}

void Haptics::reset() {
    state().enabled = true;
    setBackend(nullptr);
}

}  // namespace platform
