/*
 * Moves the object towards a followed one on each fixed step, one axis after another. The offset
 * is captured on the first frame and again whenever SetMyFollower changes the target, and the
 * steps then build on that stored value.
 */
#include "framework/movement/TransformFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace framework {

using engine::MathUtil;
using engine::Vec3;

void TransformFollower::SetMyFollower(engine::Transform* target) {
    _followObject = target;
    SetOffset();
}

void TransformFollower::SetOffset() {
    if (_followObject) {
        _offset = transform().position() - _followObject->position();
        _startOffset = _offset;
    }
}

void TransformFollower::onFixedStep() {
    if (!_followObject) {
        return;
    }
    const float dt = engine::Time::delta();
    const Vec3 followed = _followObject->position();
    // _startOffset is left untouched, so clearing _resetOffset brings the captured offset back.
    _offset = _resetOffset ? Vec3::zero() : _startOffset;

    // The three axes share one velocity state: each call smooths a single axis, the others
    // stand still in it.
    Vec3 p = transform().position();
    // A locked axis still eases towards its fixed coordinate rather than jumping there.
    const float tx = _lockX ? _lockedPos.x : followed.x + _offset.x;
    p = MathUtil::smoothDamp(p, Vec3(tx, p.y, p.z), velocity, _horizontalSmoothTime,
                             MathUtil::kInfinity, dt);
    const float ty = _lockY ? _lockedPos.y : followed.y + _offset.y;
    p = MathUtil::smoothDamp(p, Vec3(p.x, ty, p.z), velocity, _upSmoothTime, MathUtil::kInfinity,
                             dt);
    const float tz = _lockZ ? _lockedPos.z : followed.z + _offset.z;
    p = MathUtil::smoothDamp(p, Vec3(p.x, p.y, tz), velocity, _verticalSmoothTime,
                             MathUtil::kInfinity, dt);
    // Forcing lands exactly on the target, bypassing offset, locks and smoothing.
    transform().setPosition(_forceSetPos ? followed : p);
}

}  // namespace framework
