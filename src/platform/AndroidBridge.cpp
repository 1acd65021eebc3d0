/*
 * Takes the place of Java calls when not on Android: record() logs a call, adds it to the list
 * that calls() returns and answers with an empty string, apart from the device id. newObject()
 * gives each reference a number and lists it as live until release() takes it out, so
 * liveObjects() counts references not yet released.
 */
#include "platform/AndroidBridge.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/Device.h"

namespace platform {
namespace {

struct BridgeState {
    std::vector<AndroidBridge::Call> calls;
    std::vector<std::uint64_t> live;
    // Starts at 1 because release() treats 0 as a reference with no handle.
    std::uint64_t nextHandle = 1;
};
BridgeState& state() {
    static BridgeState s;
    return s;
}

}  // namespace

void AndroidBridge::logCall(std::string_view className, std::string_view member,
                            std::initializer_list<std::string> args) {
    engine::Log::debug("Android bridge (not on Android): {}.{}({})", className, member,
                       fmt::join(args, ", "));
    state().calls.push_back(Call{std::string(className), std::string(member), args});
}

std::string AndroidBridge::record(const Object& target, std::string_view method,
                                  std::initializer_list<std::string> args) {
    if (!target) {
        engine::Log::warn("Android bridge: {} called on an empty reference", method);
        // The attempt is still listed, under a marker in place of the class name.
        state().calls.push_back(Call{"<empty>", std::string(method), args});
        return {};
    }
    // Has to run before the check below, which reads the arguments back from the entry added here.
    logCall(target.description(), method, args);
    // Android's secure id stands for the device; here the device facilities keep one.
    const std::vector<std::string>& a = state().calls.back().args;
    // The size is tested before a[1] is read. Another key, or the same call on an object that is
    // not a class, falls through to the empty answer.
    if (target.isClass() && target.description() == "android.provider.Settings$Secure" &&
        method == "getString" && a.size() == 2 && a[1] == "android_id") {
        return Device::id();
    }
    return {};
}

AndroidBridge::Object AndroidBridge::newObject(std::string description, bool isClass) {
    BridgeState& s = state();
    Object o;
    o.handle_ = s.nextHandle++;
    o.isClass_ = isClass;
    o.description_ = std::move(description);
    s.live.push_back(o.handle_);
    return o;
}

AndroidBridge::Object AndroidBridge::findClass(std::string_view className) {
    return newObject(std::string(className), true);
}

void AndroidBridge::release(Object& object) {
    std::vector<std::uint64_t>& live = state().live;
    auto it = std::find(live.begin(), live.end(), object.handle_);
    if (object.handle_ != 0 && it != live.end()) {
        live.erase(it);
    }
    // The caller's reference is emptied even if its handle was not listed, for instance after
    // reset().
    object = Object{};
}

const std::vector<AndroidBridge::Call>& AndroidBridge::calls() {
    return state().calls;
}

std::size_t AndroidBridge::liveObjects() {
    return state().live.size();
}

void AndroidBridge::reset() {
    // Numbering starts again at 1, so a reference kept from before can carry the same handle as a
    // new one.
    state() = BridgeState{};
}

}  // namespace platform
