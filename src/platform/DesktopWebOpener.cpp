/*
 * Passes an address to one shared hook and returns the hook's own answer, so success means no more
 * than the hook reports.
 */
#include "platform/DesktopWebOpener.h"

#include "engine/core/Log.h"

namespace platform {
namespace {
DesktopWebOpener::OpenHook& hook() {
    static DesktopWebOpener::OpenHook h;
    return h;
}
}  // namespace

void DesktopWebOpener::setOpenHook(OpenHook h) {
    hook() = std::move(h);
}

bool DesktopWebOpener::open(const std::string& url) {
    // Checked first because calling an empty std::function throws.
    if (!hook()) {
        engine::Log::info("No browser available; not opening {}", url);
        return false;
    }
    bool ok = hook()(url);
    if (ok) {
        engine::Log::info("Opened {}", url);
    } else {
        engine::Log::warn("The browser could not open {}", url);
    }
    return ok;
}

}  // namespace platform
