#pragma once
// The end-of-level score area: the multiplier parts it generated and the colour source that
// sweeps the hue up and down between two bounds for them; the game says what reaching it does.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace framework {

class FinalPartBase;

class FinalManagerBase : public engine::Component {
  public:
    // Settings of the part generator, which runs in the authoring tool only.
    float scoreMultiplier = 0.0f;
    int32_t finalPartCount = 0;
    engine::Ref<engine::GameObject> singleFinalPart;
    bool useManualOffset = false;
    float manualOffset = 0.0f;

    engine::Ref<engine::Transform> finalParent;
    std::vector<engine::Ref<FinalPartBase>> finalPartList;

    float hueMultiplier = 0.2f;
    float saturationMultiplier = 0.2f;
    // The bounds of the hue sweep, whatever their names say.
    float minSaturation = 0.3f;
    float maxSaturation = 1.0f;
    float m_Hue = 0.5f;
    float m_Saturation = 0.0f;
    float m_Vibrance = 0.5f;
    float oldHue = 0.0f;
    float oldSaturation = 0.0f;
    int32_t direction = 1;

    // The authoring tool's part generator; the game has nothing to do here.
    void FinalPartsCreator() {}
    // Takes every generated part out of the scene now and empties the list.
    void DeleteParts();
    virtual void OnFinalTriggered() = 0;

    // The next colour of the sweep (high dynamic range: a hue above 1 goes on round the wheel).
    engine::Color nextColor();

  protected:
    void onCreate() override;
};

}  // namespace framework
