/*
 * Checks each address before handing it to one shared backend, which is the desktop one until
 * another is set. install() sends the engine's own requests to open an address through the same
 * check.
 */
#include "platform/WebOpener.h"

#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/DesktopWebOpener.h"

namespace platform {
namespace {
std::shared_ptr<WebOpenerBackend>& current() {
    static std::shared_ptr<WebOpenerBackend> b = std::make_shared<DesktopWebOpener>();
    return b;
}

// The prefix must be given in lower case, as only the text is lowered. The cast is needed because
// tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool WebOpener::isWebUrl(std::string_view url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() == rest || url[rest] == '/') {
        return false;  // no host
    }
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Space and the control codes below it, and delete; bytes above 0x7f pass.
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool WebOpener::open(std::string_view url) {
    if (!isWebUrl(url)) {
        engine::Log::warn("Not opening '{}': only http and https addresses are opened", url);
        return false;
    }
    return current()->open(std::string(url));
}

void WebOpener::setBackend(std::shared_ptr<WebOpenerBackend> backend) {
    // Never left null, so open() and backend() can dereference it unchecked.
    current() = backend ? std::move(backend) : std::make_shared<DesktopWebOpener>();
}

WebOpenerBackend& WebOpener::backend() {
    return *current();
}

void WebOpener::install() {
    engine::Application::setUrlOpener([](const std::string& url) { return open(url); });
}

}  // namespace platform
