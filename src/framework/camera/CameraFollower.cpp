/*
 * Moves the camera in the fixed step towards the player's x and z plus an offset measured once on
 * the first frame.
 */
#include "framework/camera/CameraFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace framework {

using engine::MathUtil;
using engine::Vec3;

void CameraFollower::onCreate() {
    if (!Instance) {
        Instance = this;
    }
}

void CameraFollower::onFirstFrame() {
    // Needs player set by now. A camera at z 4 and a player at z 10 give -6, which onFixedStep
    // adds back to the player's z.
    offset = transform().position() - player->position();
}

void CameraFollower::onFixedStep() {
    const float dt = engine::Time::delta();
    const Vec3 target = player->position();
    Vec3 p = transform().position();
    // The target differs from p only in x; the second pass starts from this result and does the
    // same for z, so each axis has its own smooth time.
    p = MathUtil::smoothDamp(p, Vec3(target.x + offset.x, p.y, p.z), velocity, horizontalSmoothTime,
                             MathUtil::kInfinity, dt);
    p = MathUtil::smoothDamp(p, Vec3(p.x, p.y, target.z + offset.z), velocity, verticalSmoothTime,
                             MathUtil::kInfinity, dt);
    transform().setPosition(p);
}

}  // namespace framework
