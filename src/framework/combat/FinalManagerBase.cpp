#include "framework/combat/FinalManagerBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/combat/FinalPartBase.h"

namespace framework {

void FinalManagerBase::onCreate() {
    finalParent = &transform();
}

void FinalManagerBase::DeleteParts() {
    // The engine destroys at the end of the frame; deactivating first takes the parts out of
    // the picture and of every frame call at once, which is what "now" has to mean here.
    for (const engine::Ref<FinalPartBase>& part : finalPartList) {
        if (part) {
            engine::GameObject& obj = part->gameObject();
            obj.setActive(false);
            engine::Engine::get().destroy(&obj);
        }
    }
    finalPartList.clear();
}

engine::Color FinalManagerBase::nextColor() {
    if (direction > 0) {
        m_Hue = oldHue + hueMultiplier;
    } else if (direction < 0) {
        m_Hue = oldHue - hueMultiplier;
    }
    if (oldHue < minSaturation) {
        direction = 1;
        m_Hue = minSaturation + hueMultiplier;
    }
    if (oldHue > maxSaturation) {
        direction = -1;
        m_Hue = maxSaturation - hueMultiplier;
    }
    engine::Color c = engine::Color::hsvToRgb(m_Hue, m_Saturation, m_Vibrance, true);
    oldSaturation = m_Saturation;
    oldHue = m_Hue;
    return c;
}

}  // namespace framework
