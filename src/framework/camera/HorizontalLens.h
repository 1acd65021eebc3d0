#pragma once
// The rule both horizontal cameras share: a horizontal field of view and half-width that hold
// on every screen shape, turned into the vertical lens values a camera takes.

#include "engine/core/Ref.h"

namespace framework {

struct HorizontalLens {
    // Vertical field of view, in degrees, that spans `horizontalFov` degrees across.
    static float verticalFieldOfView(float horizontalFov, float aspect);
    // Vertical half-height that spans `horizontalSize` half-width across.
    static float orthographicSize(float horizontalSize, float aspect) {
        return horizontalSize / aspect;
    }
};

// The fields and properties of a camera component that keeps its horizontal view. `Target` is
// what it adjusts; `Self` supplies `aspectOf`, `findCamera` and `write` for it.
template <class Self, class Target>
class HorizontalView {
  public:
    engine::Ref<Target> m_camera;
    float lastAspect = 0.0f;
    float m_fieldOfView = 60.0f;
    float m_orthographicSize = 5.0f;

    float FieldOfView() const { return m_fieldOfView; }
    void FieldOfView(float v) {
        if (v != m_fieldOfView) {
            m_fieldOfView = v;
            RefreshCamera();
        }
    }
    float OrthographicSize() const { return m_orthographicSize; }
    void OrthographicSize(float v) {
        if (v != m_orthographicSize) {
            m_orthographicSize = v;
            RefreshCamera();
        }
    }
    void RefreshCamera() {
        if (!m_camera) {
            m_camera = self().findCamera();
        }
        AdjustCamera(Self::aspectOf(*m_camera));
    }

  protected:
    // Every frame: a new screen shape (rotation, resize) readjusts.
    void followAspect() {
        if (!m_camera) {
            m_camera = self().findCamera();
        }
        if (Self::aspectOf(*m_camera) != lastAspect) {
            AdjustCamera(Self::aspectOf(*m_camera));
        }
    }

  private:
    Self& self() { return static_cast<Self&>(*this); }
    void AdjustCamera(float aspect) {
        lastAspect = aspect;
        Self::write(*m_camera, HorizontalLens::verticalFieldOfView(m_fieldOfView, aspect),
                    HorizontalLens::orthographicSize(m_orthographicSize, aspect));
    }
};

}  // namespace framework
