/*
 * Turns an image's settings into a draw item. describe resolves the sprite through the registry on
 * each call, copies the fill fields, and may shrink the rectangle its caller has already put in
 * the item.
 */
#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

void Image::setFillAmount(float amount) {
    fillAmount_ = amount >= 0.0f ? (amount <= 1.0f ? amount : 1.0f) : 0.0f;
}

const SpriteInfo* Image::spriteInfo() const {
    if (sprite.empty()) {
        return nullptr;
    }
    return Engine::get().module<SpriteRegistry>().lookup(sprite);
}

bool Image::describe(UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Image;
    item.sprite = sprite;
    item.spriteInfo = spriteInfo();
    item.fillMethod = fillMethod;
    item.fillAmount = fillAmount_;
    int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    // The second modulo brings negatives into range: with four origins, -1 stays -1, then becomes
    // 3.
    item.fillOrigin = ((fillOrigin % origins) + origins) % origins;
    item.fillClockwise = fillClockwise;
    if (preserveAspect && item.spriteInfo) {
        Rect& r = item.localRect;
        float want = item.spriteInfo->size.x / item.spriteInfo->size.y;
        Vec2 sz = r.size();
        if (sz.x > 0.0f && sz.y > 0.0f) {
            // A 200x100 rectangle with a square sprite has 2 > 1, so the height rules and fit is
            // 100x100.
            Vec2 fit = sz.x / sz.y > want ? Vec2(sz.y * want, sz.y) : Vec2(sz.x, sz.x / want);
            // Keep the pivot where it was inside the shrunk rectangle.
            Vec2 pivot = (Vec2() - r.position()) / sz;
            r = Rect(-pivot * fit, fit);
        }
    }
    return item.fillAmount > 0.0f;
}

}  // namespace engine
