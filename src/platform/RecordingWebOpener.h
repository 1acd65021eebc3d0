#pragma once
// Web page opener for headless runs and tests: remembers the addresses instead of opening them.

#include <string>
#include <vector>

#include "platform/WebOpenerBackend.h"

namespace platform {

class RecordingWebOpener : public WebOpenerBackend {
  public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

  private:
    std::vector<std::string> opened_;
};

}  // namespace platform
