/*
 * Keeps a canvas's content clear of the banner advert by setting its safe insets from the banner's
 * height at the current screen size.
 */
#include "game/screen/BannerRoom.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardFraming.h"
#include "platform/ads/AdStage.h"

namespace game {

void BannerRoom::apply() {
    auto* canvas = getComponent<engine::Canvas>();
    if (!canvas || !engine::Engine::exists()) {
        return;
    }
    const platform::ads::AdView& banner = platform::ads::AdStage::instance().banner();
    float room = 0.0f;
    if (banner.visible) {
        engine::Engine& e = engine::Engine::get();
        room = BoardFraming::bannerRect(static_cast<float>(e.screenWidth()),
                                        static_cast<float>(e.screenHeight()))
                   .height;
    }
    bool top = banner.position == platform::ads::ViewPosition::TopCenter;
    // Both sides are written each time, so a hidden banner gives back its room and a moved one
    // frees the side it left.
    canvas->safeInsetMin.y = top ? 0.0f : room;
    canvas->safeInsetMax.y = top ? room : 0.0f;
}

}  // namespace game
