/*
 * Logs and stores each address and reports success, so callers carry on as if a page had opened.
 */
#include "platform/RecordingWebOpener.h"

#include "engine/core/Log.h"

namespace platform {

bool RecordingWebOpener::open(const std::string& url) {
    engine::Log::info("Web page requested (recorded, not opened): {}", url);
    opened_.push_back(url);
    return true;
}

}  // namespace platform
