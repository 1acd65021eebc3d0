#pragma once
// The dotted preview of a shot: dots cloned once from a template, shrinking from the first to
// the last, placed at equal flight times along the path a ball launched with a given velocity
// then flies under the engine's physics.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class LineRenderer;
class Transform;
}  // namespace engine

namespace framework {

class Trajectory : public engine::ComponentOf<Trajectory> {
  public:
    int32_t dotsNumber = 0;
    // Shown and hidden as a whole.
    engine::Ref<engine::GameObject> dotsParent;
    engine::Ref<engine::GameObject> dotTemplate;
    // Seconds of flight between two dots.
    float dotSpacing = 0.1f;
    float dotMinScale = 0.0f;
    float dotMaxScale = 1.0f;
    std::vector<engine::Ref<engine::Transform>> dotsList;
    engine::Vec2 pos;
    float timeStamp = 0.0f;
    // A line through the ball and the dots, shown and hidden with them; none without one (the
    // dots alone are the preview a game ships, a showcase may add the line).
    engine::Ref<engine::LineRenderer> pathLine;

    // Places the dots along the flight from ballPos with `force` as the launch velocity, in the
    // plane z = 0.
    void UpdateDots(const engine::Vec3& ballPos, const engine::Vec3& force);
    void Show();
    void Hide();

  protected:
    void onFirstFrame() override;

  private:
    void prepareDots();
    void setShown(bool on);
};

}  // namespace framework
