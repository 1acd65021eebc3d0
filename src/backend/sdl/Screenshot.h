#pragma once
// A copy of the drawn picture: read back from the default framebuffer, looked at pixel by pixel
// (screen coordinates, origin bottom-left) and saved as a PNG.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/math/Color32.h"

namespace backend {

class Screenshot {
  public:
    // Reads the current back buffer (call after drawing, before the buffer swap).
    static Screenshot readFramebuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Screen pixel (x right, y up); outside the picture reads as transparent black.
    engine::Color32 pixel(int x, int y) const;
    // RGBA rows, bottom row first as GL returns them.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Top row first, as image files are. False (and a log line) when the file cannot be written.
    bool savePng(const std::filesystem::path& file) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace backend
