#pragma once
// One piece on the board: it watches the single touch, picks itself up when the touch begins on
// it, follows the finger at a fixed depth, and on release lands in the free slot ahead of its
// drop pointer or goes back where it came from.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class Transform;
}

namespace game {

class Draggable : public engine::ComponentOf<Draggable> {
  public:
    static constexpr const char* kPieceTag = "PuzzlePiece";

    bool dragging = false;
    engine::Ref<engine::Transform> toDrag;
    engine::Ref<engine::Transform> prevSlot;
    engine::Ref<engine::Transform> currentSlot;
    bool isMoving = false;
    engine::Vec3 pos;
    engine::Vec3 placementOffset{-0.02f, 0.0f, 0.3f};
    engine::Color penColor = engine::Color::white();

    void StartMove();
    void Move();
    void FinishMove();
    // Resolves where a released piece goes and what the drop means for the level.
    void OnDraggingFinished();

    // The depth a piece of this board is lifted to while it is dragged.
    static float liftDepth();

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    // The piece's world position on the camera's ray through pos, at world depth z.
    bool underFinger(const engine::Camera& cam, float z, engine::Vec3& out) const;
    void endDrag();
    void aimDropPointer(const engine::Camera& cam);

    // Distance from the piece to its drop pointer, taken from the template on first use.
    float pointerReach_ = 0;
    // The scale the piece keeps between landing cues.
    engine::Vec3 restScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace game
