/*
 * Premultiplies a small turn about the up axis onto the local rotation each frame, scaled by frame
 * time.
 */
#include "app/Turntable.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"

namespace app {

void Turntable::onFrame() {
    engine::Transform& t = transform();
    t.setLocalRotation(
        engine::Quat::angleAxis(degreesPerSecond * engine::Time::delta(), engine::Vec3::up()) *
        t.localRotation());
}

}  // namespace app
