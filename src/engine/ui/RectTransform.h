#pragma once
// The layout of a UI element inside its parent's rectangle: anchors, pivot, offset and size, in
// the units of its canvas. It sits beside the object's Transform and keeps the Transform's local
// position on the pivot, so transform positions of overlay elements read in screen pixels.

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;

class RectTransform : public ComponentOf<RectTransform> {
  public:
    using KindOwner = RectTransform;
    static constexpr Kind kKind = kRectTransformKind;
    RectTransform() : ComponentOf(kRectTransformKind) {}

    // Points of the parent's rectangle (0..1 each way) the element's corners hang from.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the element (0..1 each way) that its position places and it turns about.
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the span between the anchors; the whole size while the anchors meet.
    Vec2 sizeDelta{100.0f, 100.0f};

    // The pivot's offset from the anchors' reference point. Moving the object's Transform moves
    // this by the same amount, so tweens and engine placement of the transform work as well.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& p);
    void setAnchors(const Vec2& lo, const Vec2& hi) {
        anchorMin = lo;
        anchorMax = hi;
    }
    // Anchors at the parent's corners with no offsets: covers the parent exactly.
    void stretchToParent();

    // Size in canvas units.
    Vec2 size() const { return frame().rect.size(); }
    // The rectangle in the element's own space, relative to its pivot.
    Rect localRect() const { return frame().rect; }
    // Screen pixels, origin bottom-left: bounds of the element as drawn (world-space canvases
    // project through their camera; empty without one).
    Rect screenRect() const;
    // The pivot on the screen.
    Vec2 screenPosition() const;
    // Moves the element so that its pivot lands on a screen point; overlay canvases only.
    bool setScreenPosition(const Vec2& screenPoint);
    // The canvas that lays this element out; null outside any canvas.
    Canvas* canvas() const;

    // Where the element is now, computed up the parent chain. Outside any canvas the element is
    // laid out in its transform's world space.
    UiFrame frame() const;
    // The frame of any object under a canvas, with or without a RectTransform.
    static UiFrame frameOf(const Transform& t);
    // The frame of a child placed in its parent's frame; rt may be null for an object without
    // one, which then shares its parent's rectangle and keeps its transform's local pose.
    static UiFrame placeChild(const UiFrame& parent, const Transform& child,
                              const RectTransform* rt);
    // Writes the pivot's place in the parent's frame into the Transform's local position.
    void syncTransform(const UiFrame& parent);

  private:
    friend class UiSystem;
    // Where the UI system's last layout of this element's subtree stands in its lists, and what
    // it was laid out from, so an unchanged subtree is copied rather than laid out again.
    struct LayoutMemo {
        const void* layout = nullptr;
        const Transform* node = nullptr;  // a copied component is another element
        uint32_t build = 0;
        UiFrame parent;
        float alpha = 1.0f;
        bool blocks = true, interactable = true;
        uint32_t begin[4] = {}, end[4] = {};
    };
    LayoutMemo memo_;

    Vec2 pivotIn(const Rect& parentRect) const;
    Vec2 anchorReference(const Rect& parentRect) const;
    Vec2 ownRect(const Rect& parentRect) const;

    Vec2 anchoredPosition_;
    // The local x/y this component last wrote into the Transform, to tell moves made through
    // the Transform from layout changes.
    Vec2 writtenLocal_;
    bool written_ = false;
};

}  // namespace engine
