// The window module's entry point: the program finds it with dlsym and makes its window through
// it (see WindowModule.h).

#include <slotsort_window_stamp.h>

#include "backend/sdl/SdlBackend.h"
#include "backend/sdl/WindowModule.h"

namespace backend {
namespace {

class SdlWindowFrontEnd final : public WindowFrontEnd {
  public:
    explicit SdlWindowFrontEnd(const SdlBackendOptions& options) : window_(options) {}

    bool open() override { return window_.open(); }
    const std::string& error() const override { return window_.error(); }
    engine::Backend& backend() override { return window_; }
    bool startAudio(engine::AudioSystem& audio) override { return window_.startAudio(audio); }
    void stopAudio() override { window_.stopAudio(); }
    void requestScreenshot(std::filesystem::path file) override {
        window_.requestScreenshot(std::move(file));
    }
    std::optional<bool> screenshotResult() const override { return window_.screenshotResult(); }
    bool quitRequested() const override { return window_.quitRequested(); }
    void rumble(float strength, int milliseconds) override {
        window_.rumble(strength, milliseconds);
    }
    bool openUrl(const std::string& url) override { return SdlBackend::openUrl(url); }

  private:
    SdlBackend window_;
};

std::unique_ptr<WindowFrontEnd> createWindow(const SdlBackendOptions& options) {
    return std::make_unique<SdlWindowFrontEnd>(options);
}

// The stamp is this module's own, compiled in beside the code it stands for.
constexpr WindowModuleEntry kEntry{WindowModule::kInterfaceVersion, SLOTSORT_WINDOW_MODULE_STAMP,
                                   &createWindow};

}  // namespace
}  // namespace backend

extern "C" __attribute__((visibility("default"))) const backend::WindowModuleEntry*
slotsortWindowModule() {
    return &backend::kEntry;
}
