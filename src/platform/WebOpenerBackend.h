#pragma once
// What actually shows a web page: the desktop browser or a recorder (headless runs, tests).

#include <string>

namespace platform {

class WebOpenerBackend {
  public:
    virtual ~WebOpenerBackend() = default;
    // Only ever given addresses that WebOpener::isWebUrl accepts.
    virtual bool open(const std::string& url) = 0;
};

}  // namespace platform
