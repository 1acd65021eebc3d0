#pragma once
// A camera: projects the world onto the screen (pixels from the bottom-left, depth along the
// camera's forward in world units) and turns screen points back into world points and rays. The
// mappings go through projectionMatrix(), so an overridden or animated projection moves picking
// with the picture.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
  public:
    static constexpr const char* kMainTag = "MainCamera";

    bool orthographic = false;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    // Half the view height in world units, for orthographic cameras.
    float orthographicSize = 5.0f;
    // Moves the picture's centre off the screen's centre, in half-screens (1 moves it by half
    // the screen's width or height), as a shifted lens does: the view's direction stays, so
    // framing a subject off the middle costs no turn of the camera.
    Vec2 lensShift{0.0f, 0.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in ascending depth; later ones draw over earlier ones.
    float depth = 0.0f;
    // Layers this camera draws (bit n for layer n).
    int cullingMask = -1;

    // The first active and enabled camera tagged "MainCamera", else the first active and enabled
    // camera at all, else null. Enable order decides among equals.
    static Camera* main();
    // Active and enabled cameras of the current engine, in the order they were enabled.
    static const std::vector<Camera*>& all();

    // Screen width over height of the current engine.
    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;

    // The lens from the fields above unless an explicit matrix was set.
    Mat4 projectionMatrix() const;
    void setProjectionMatrix(const Mat4& m);
    void resetProjectionMatrix();
    bool hasCustomProjection() const { return customProjection_; }

    // World to view space: the inverse of the camera's unscaled world pose (view +z forward).
    Mat4 viewMatrix() const;
    // View to world space.
    Mat4 cameraToWorldMatrix() const;

    // The mappings from world to viewport and screen as the camera, its transform and the
    // screen stand now, with the matrices worked out once: for many points at a time. A camera
    // maps single points through one of these, so both give the same bits.
    struct Projector {
        Mat4 view;
        Mat4 projection;
        float pixelWidth = 1.0f;
        float pixelHeight = 1.0f;

        Vec3 worldToViewportPoint(const Vec3& world) const;
        Vec3 worldToScreenPoint(const Vec3& world) const;
    };
    Projector projector() const;

    // x, y in pixels from the bottom-left; z the depth along the camera's forward.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The world point at screen (x, y) and depth z along the camera's forward.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point, in world units.
    Ray screenPointToRay(const Vec2& screen) const;
    Ray screenPointToRay(const Vec3& screen) const { return screenPointToRay(screen.xy()); }
    // Viewport space: (0, 0) bottom-left to (1, 1) top-right, z as for the screen.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Ray viewportPointToRay(const Vec2& viewport) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;

    // The per-engine list behind main() and all(); defined in Camera.cpp.
    struct Registry;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    // View-space points on the near and far planes under viewport (x, y).
    void viewportLine(const Vec2& viewport, Vec3& nearPoint, Vec3& farPoint) const;

    // The inverse of projectionMatrix(), kept with the matrix it was made from: a drag asks for
    // a ray under the finger every frame, and the lens rarely changes while it does.
    const Mat4& inverseProjection() const;

    Mat4 projection_;
    bool customProjection_ = false;
    // Only the game thread asks for rays; the renderer takes its own copy of the lens.
    mutable Mat4 invertedFrom_;
    mutable Mat4 inverseProjection_;
    mutable bool hasInverse_ = false;
};

}  // namespace engine
