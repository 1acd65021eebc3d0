#pragma once
// Root of a tree of UI elements. An overlay canvas covers the screen, scaled from the
// 1080 x 1920 reference; a world-space canvas is a rectangle in the 3D scene (its own
// RectTransform's sizeDelta, in world units) that receives taps through its event camera.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Camera;

class Canvas : public ComponentOf<Canvas> {
  public:
    using KindOwner = Canvas;
    static constexpr Kind kKind = kCanvasKind;
    Canvas() : ComponentOf(kCanvasKind) {}

    enum class Mode { ScreenOverlay, WorldSpace };

    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    Mode mode = Mode::ScreenOverlay;
    // Higher orders draw later and take taps first; overlay canvases are always above world ones.
    int sortingOrder = 0;
    // Overlay scaling: 0 follows the screen width, 1 its height, values between blend the two
    // in log space, so 0.5 on a screen twice as wide as the reference (same height) scales by
    // sqrt(2). Values outside [0, 1] are clamped.
    float matchWidthOrHeight = 0.5f;
    // Overlay scaling by the screen's shorter side against the reference's shorter side instead:
    // a control keeps its size in a thumb's terms on every shape and in either orientation, and
    // the longer side only gains room. Overrides matchWidthOrHeight.
    bool matchShorterSide = false;
    // Screen pixels an overlay canvas leaves free at its left and bottom (min) and right and top
    // (max) edges, for whatever the system or an advert strip keeps there: its elements anchor
    // to the edges of what is left.
    Vec2 safeInsetMin{0.0f, 0.0f};
    Vec2 safeInsetMax{0.0f, 0.0f};
    // World-space canvases cast taps through this camera; the main camera when empty.
    Ref<Camera> eventCamera;

    bool worldSpace() const { return mode == Mode::WorldSpace; }
    // Canvas units to screen pixels: from the screen size for overlay canvases, 1 otherwise.
    float scaleFactor() const;
    // Size in canvas units: the screen over the scale factor, or the world-space rectangle.
    Vec2 size() const;
    // A canvas inside another canvas lays out as a plain element of the outer one.
    bool isRoot() const;

    // The canvas met first walking up from t (t itself first), or null.
    static Canvas* nearest(const Transform& t);
    // The outermost canvas above t (t itself included), the one that lays it out; or null.
    static Canvas* root(const Transform& t);

    // The frame of the canvas's own rectangle.
    UiFrame rootFrame() const;
    // Its rectangle alone.
    Rect rootRect() const;
    // Places the canvas object where its frame says (overlay: centred on the screen at the scale
    // factor), so transform positions of its elements read in screen pixels. Returns the frame
    // (rootFrame), which placing the object does not change.
    UiFrame syncTransform();

    // The camera of a world-space canvas (the event camera, else the main camera); null when
    // there is none or the camera component is not built in.
    Camera* camera() const;
    // The tap ray of a screen point; false without a camera.
    bool screenToRay(const Vec2& screenPoint, Ray& out) const;
    // The screen point of a world point; false without a camera or behind it.
    bool worldToScreen(const Vec3& worldPoint, Vec2& out) const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // The overlay frame and scale, worked out again only when what they come from changes:
    // the UI reads them every frame.
    struct Overlay {
        bool known = false;
        int width = 0, height = 0;
        float match = 0.0f;
        bool shorterSide = false;
        Vec2 insetMin, insetMax, pivot;
        float scale = 1.0f;
        UiFrame frame;
        std::uint32_t version = 0;  // counts the times it was worked out
    };
    const Overlay& overlay() const;
    // The screen and this canvas's fields are the ones the overlay was worked out from.
    bool overlayHoldsButPivot() const;
    mutable Overlay overlay_;
    // The overlay version the object was last placed for, and the change generation it was
    // placed in (0: never), so a placing that would change nothing is passed over.
    std::uint32_t placedFor_ = 0;
    std::uint32_t placedIn_ = 0;
};

}  // namespace engine
