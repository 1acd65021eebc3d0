#pragma once
// Opens web pages (the privacy policy, store pages) in the player's browser. Only http and https
// addresses without spaces or control characters are passed on to the backend.

#include <memory>
#include <string>
#include <string_view>

#include "platform/WebOpenerBackend.h"

namespace platform {

class WebOpener {
  public:
    // The scheme is matched case-insensitively and must be followed by a host.
    static bool isWebUrl(std::string_view url);
    // Refused addresses are logged; true when the backend opened the page.
    static bool open(std::string_view url);

    // Null puts back the desktop backend (the default); headless runs install a recorder.
    static void setBackend(std::shared_ptr<WebOpenerBackend> backend);
    static WebOpenerBackend& backend();

    // Makes engine::Application::openUrl go through open().
    static void install();
};

}  // namespace platform
