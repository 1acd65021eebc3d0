#pragma once
// The layout of a UI element inside its parent's rectangle: anchors, pivot, offset and size, in
// the units of its canvas. It sits beside the object's Transform and keeps the Transform's local
// position on the pivot, so transform positions of overlay elements read in screen pixels.

#include <bit>
#include <cstdint>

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
    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    void setAnchorMin(const Vec2& v) { put(anchorMin_, v); }
    void setAnchorMax(const Vec2& v) { put(anchorMax_, v); }
    void setAnchors(const Vec2& lo, const Vec2& hi) {
        put(anchorMin_, lo);
        put(anchorMax_, hi);
    }
    // The point of the element (0..1 each way) that its position places and it turns about.
    const Vec2& pivot() const { return pivot_; }
    void setPivot(const Vec2& v) { put(pivot_, v); }
    // Size beyond the span between the anchors; the whole size while the anchors meet.
    const Vec2& sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(const Vec2& v) { put(sizeDelta_, v); }

    // The pivot's offset from the anchors' reference point. Moving the object's Transform moves
    // this by the same amount, so tweens and engine placement of the transform work as well.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& p);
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
    // The frame's rectangle alone, which the matrices above do not change: cheaper to find.
    static Rect rectOf(const Transform& t);
    // The frame of a child placed in its parent's frame; rt may be null for an object without
    // one, which then shares its parent's rectangle and keeps its transform's local pose.
    static UiFrame placeChild(const UiFrame& parent, const Transform& child,
                              const RectTransform* rt);
    // The rectangle of the element in a parent's rectangle.
    Rect rectIn(const Rect& parentRect) const;
    // Writes the pivot's place in the parent's rectangle into the Transform's local position,
    // and returns it.
    Vec2 syncTransform(const Rect& parentRect);
    // True when syncTransform in this rectangle would change nothing and hand back where the
    // transform already stands, so that laying the element out there only works out its frame.
    bool keepsItsPlace(const Rect& parentRect) const;

  private:
    friend class UiSystem;
    // Where the UI system's last layout of this element's subtree stands in its lists, and what
    // its children were laid out in, so an unchanged subtree is copied or passed over rather
    // than laid out again.
    struct LayoutMemo {
        const void* layout = nullptr;
        const Transform* node = nullptr;  // a copied component is another element
        uint32_t build = 0;
        UiFrame frame;
        UiGroup inner;
        // Per list (graphics, buttons): the subtree's part, and where its children's part starts.
        uint32_t begin[2] = {}, own[2] = {}, end[2] = {};
        // A leaf that only moved with its parent, where keepsItsPlace held: its frame (and its
        // part's) is worked out in `parent` only once something reads the lists, as a frame
        // that nothing reads need not be known. `frame` is out of date meanwhile.
        bool stale = false;
        UiFrame parent;
    };
    LayoutMemo memo_;

    // Layouts read the fields, so a change marks the element; the same bits are no change.
    void put(Vec2& field, const Vec2& v) {
        if (std::bit_cast<std::uint64_t>(field) != std::bit_cast<std::uint64_t>(v)) {
            field = v;
            markChanged();
        }
    }

    Vec2 pivotIn(const Rect& parentRect) const;
    // placeChild for this element once its pivot's place is known.
    UiFrame placeAt(const UiFrame& parent, const Transform& child, const Vec2& at) const;
    // What a layout does with the element: syncTransform in the parent's rectangle, then its
    // frame there (placeAt) put in `out`, in one go as it runs for every element laid out.
    void layOut(const UiFrame& parent, UiFrame& out);
    Vec2 anchorReference(const Rect& parentRect) const;
    Vec2 ownRect(const Rect& parentRect) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 anchoredPosition_;
    // The local x/y this component last wrote into the Transform, to tell moves made through
    // the Transform from layout changes.
    Vec2 writtenLocal_;
    bool written_ = false;
};

}  // namespace engine
