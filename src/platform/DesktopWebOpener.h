#pragma once
// Opens pages in the desktop's browser through an installable hook (the SDL window backend
// installs one that calls SDL_OpenURL); without a hook it only logs.

#include <functional>
#include <string>

#include "platform/WebOpenerBackend.h"

namespace platform {

class DesktopWebOpener : public WebOpenerBackend {
  public:
    using OpenHook = std::function<bool(const std::string& url)>;
    // Shared by every desktop opener; empty means "log only".
    static void setOpenHook(OpenHook hook);

    bool open(const std::string& url) override;
};

}  // namespace platform
