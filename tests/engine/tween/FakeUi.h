#pragma once
// Stand-ins for the screen UI components, with just the accessors the tween factories need.

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace tweentest {

struct FakeGroup : engine::ComponentOf<FakeGroup> {
    float value = 1;
    float alpha() const { return value; }
    void setAlpha(float a) { value = a; }
};

struct FakeImage : engine::ComponentOf<FakeImage> {
    engine::Color tint{0.2f, 0.4f, 0.6f, 1.0f};
    engine::Color color() const { return tint; }
    void setColor(const engine::Color& c) { tint = c; }
};

struct FakeRect : engine::ComponentOf<FakeRect> {
    engine::Vec2 pos;
    engine::Vec2 anchoredPosition() const { return pos; }
    void setAnchoredPosition(const engine::Vec2& p) { pos = p; }
};

// Frames of the default 1/60 s frame time in the given seconds.
constexpr int frames(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

}  // namespace tweentest
