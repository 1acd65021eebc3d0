#pragma once
// A screen pointer to a place in the world: a cross over the place while it is on screen, an
// arrow held a margin inside the screen's edge and turned towards it while it is not. Sits on a
// screen UI object with a child named "Pointer".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace framework {

class Window_QuestPointer : public engine::ComponentOf<Window_QuestPointer> {
  public:
    static constexpr const char* kPointerChild = "Pointer";

    std::string arrowSprite;
    std::string crossSprite;
    // Read once when created; the place is not followed afterwards.
    engine::Ref<engine::Transform> targetTransform;
    engine::Vec3 targetPosition;
    engine::Ref<engine::RectTransform> pointerRectTransform;
    engine::Ref<engine::Image> pointerImage;
    // Pixels kept between the pointer and the screen's edges.
    float borderSize = 150.0f;

    void Show();
    void Hide();
    // Degrees in [0, 360) counter-clockwise from +x of the direction's (x, y); 0 for none.
    static float GetAngleFromVectorFloat(const engine::Vec3& direction);

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    void place(const engine::Vec3& screenPoint);
};

}  // namespace framework
