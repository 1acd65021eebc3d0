/*
 * Typed reads all start from GetStringValue(), which passes the registered default to the platform
 * as the fallback, and then parse the text. The defaults and the hub are function-local statics,
 * built on first use, so modules may register during static initialization.
 */
#include "kestrio/services/KSRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "platform/RemoteConfig.h"

namespace Kestrio {

namespace {

std::map<std::string, std::string, std::less<>>& defaults() {
    static std::map<std::string, std::string, std::less<>> d;
    return d;
}

KSModuleCallbacks& hub() {
    static KSModuleCallbacks h;
    return h;
}

bool g_listening = false;

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// from_chars accepts neither white space nor a plus sign, so both are stripped first, and the
// whole text must be used up: " +12 " gives 12, "12px" fails. A failed parse may still have
// changed out, so check the result before using it.
bool parseInt(std::string_view s, int& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

void KSRemoteConfig::AddDefaultValue(std::string_view key, std::string_view value) {
    defaults().emplace(std::string(key), std::string(value));
}

std::string KSRemoteConfig::GetStringValue(std::string_view key) {
    auto it = defaults().find(key);
    return platform::RemoteConfig::getValue(key, it == defaults().end() ? "" : it->second);
}

int KSRemoteConfig::GetIntValue(std::string_view key) {
    int v = 0;
    if (parseInt(GetStringValue(key), v)) {
        return v;
    }
    // The service's text was not a number, so the default is parsed instead: "abc" with a default
    // of "5" reads 5.
    auto it = defaults().find(key);
    return it != defaults().end() && parseInt(it->second, v) ? v : 0;
}

bool KSRemoteConfig::GetBooleanValue(std::string_view key) {
    std::string text(trim(GetStringValue(key)));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    int v = 0;
    // "2" is true, while text that is no number, such as "yes", is false without a look at the
    // default.
    return parseInt(text, v) && v != 0;
}

KSModuleCallbacks& KSRemoteConfig::Callbacks() {
    // Hooks into the platform on first use only, so repeated calls do not make the hub raise its
    // event several times.
    if (!g_listening) {
        g_listening = true;
        platform::RemoteConfig::onInitialized([] { hub().OnInitialized(true); });
    }
    return hub();
}

bool KSRemoteConfig::IsInitialized() {
    return platform::RemoteConfig::isInitialized();
}

void KSRemoteConfig::Reset() {
    defaults().clear();
    hub().Clear();
    g_listening = false;
}

}  // namespace Kestrio
