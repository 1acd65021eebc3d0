/*
 * Turns a pattern into a rumble strength and a length in milliseconds and hands both to one static
 * hook shared by all instances. With no hook set, play only logs.
 */
#include "platform/DesktopHaptics.h"

#include "engine/core/Log.h"

namespace platform {
namespace {
// Built on first use, so a hook can be installed even while other static objects are being
// constructed.
DesktopHaptics::RumbleHook& hook() {
    static DesktopHaptics::RumbleHook h;
    return h;
}
}  // namespace

void DesktopHaptics::setRumbleHook(RumbleHook h) {
    hook() = std::move(h);
}

// Rough feel of a phone's patterns: a tick for selections, a firmer bump for outcomes.
float DesktopHaptics::strength(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return 0.25f;
        case HapticPattern::LightImpact:
            return 0.4f;
        case HapticPattern::Success:
            return 0.7f;
        case HapticPattern::Failure:
            return 1.0f;
    }
    // Reached only by a value outside the named patterns, which gets 0.5 for 50 ms.
    return 0.5f;
}

int DesktopHaptics::durationMs(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return 20;
        case HapticPattern::LightImpact:
            return 35;
        case HapticPattern::Success:
            return 120;
        case HapticPattern::Failure:
            return 250;
    }
    return 50;
}

void DesktopHaptics::play(HapticPattern pattern) {
    engine::Log::debug("Haptic {}", hapticPatternName(pattern));
    if (hook()) {
        hook()(strength(pattern), durationMs(pattern));
    }
}

}  // namespace platform
