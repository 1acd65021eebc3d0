/*
 * Copies the drawn frame out of GL into one RGBA buffer and answers from that copy afterwards.
 * Only readFramebuffer() needs a current GL context; pixel() and savePng() work on memory alone
 * and leave the stored pixels unchanged.
 */
#include "backend/sdl/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

#include "backend/sdl/GlApi.h"
#include "engine/core/Log.h"

namespace backend {

Screenshot Screenshot::readFramebuffer(int width, int height) {
    Screenshot s;
    if (width <= 0 || height <= 0) {
        return s;
    }
    s.width_ = width;
    s.height_ = height;
    s.pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows must come without padding to fit the buffer: with an alignment of 8, a row of 3 pixels
    // would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels_.data());
    return s;
}

engine::Color32 Screenshot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return engine::Color32(0, 0, 0, 0);
    }
    // In a picture 100 wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    return engine::Color32(p[0], p[1], p[2], p[3]);
}

bool Screenshot::savePng(const std::filesystem::path& file) const {
    if (empty()) {
        engine::Log::error("Screenshot {}: nothing was drawn to save", file.string());
        return false;
    }
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(pixels_.size());
    for (int y = 0; y < height_; ++y) {
        // Of three rows, row 0 lands in row 2 and row 1 stays in place.
        std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * row],
                    &pixels_[static_cast<size_t>(y) * row], row);
    }
    // The window's alpha is whatever blending left there; a picture should be opaque.
    for (size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 255;
    }
    if (!stbi_write_png(file.string().c_str(), width_, height_, 4, flipped.data(),
                        static_cast<int>(row))) {
        engine::Log::error("Screenshot {}: the file cannot be written", file.string());
        return false;
    }
    engine::Log::info("Screenshot saved to {} ({}x{})", file.string(), width_, height_);
    return true;
}

}  // namespace backend
