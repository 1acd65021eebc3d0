#include "platform/AndroidBridge.h"

#include "engine/core/Log.h"

namespace platform {

void AndroidBridge::logCall(std::string_view className, std::string_view member,
                            std::initializer_list<std::string> args) {
    engine::Log::debug("Android bridge (not on Android): {}.{}({})", className, member,
                       fmt::join(args, ", "));
}

}  // namespace platform
