/*
 * Opens slots in the engine's tween system and fills in the ease, end value and object that each
 * tween works with. Transform tweens store the Transform itself and a kind that says which part of
 * it moves. Properties, camera projections and volume go through startProperty(), which stores a
 * getter and a setter on a Vec4, while startValue() stores a fixed start and only a setter. The
 * killing and asking calls at the end pass straight on to the same system.
 */
#include "engine/tween/Tweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"

namespace engine {

TweenSystem& Tweens::system() {
    return Engine::get().module<TweenSystem>();
}

// No start value is stored here, since it is read when the tween starts. The end value is packed
// by the caller in the layout its kind expects.
Tween Tweens::startTransform(TweenSystem::Kind kind, Transform& t, const Vec4& to, float duration) {
    Tween handle;
    auto& s = system().open(kind, duration, handle);
    s.ease = defaultEase_;
    s.transform = &t;
    // target is the pointer that killTarget() and isTweening() match, so it must be the address
    // callers pass them.
    s.target = &t;
    // The slot holds only raw pointers to the Transform, so the token goes with them to let its
    // death be noticed.
    s.token = t.lifeToken();
    s.to = to;
    return handle;
}

Tween Tweens::move(Transform& t, const Vec3& to, float duration) {
    return startTransform(TweenSystem::Kind::Position, t, Vec4(to, 0), duration);
}

Tween Tweens::moveLocal(Transform& t, const Vec3& to, float duration) {
    return startTransform(TweenSystem::Kind::LocalPosition, t, Vec4(to, 0), duration);
}

Tween Tweens::moveLocalY(Transform& t, float to, float duration) {
    // The single float travels in x although it drives y: a move to height 3 is stored as (3, 0,
    // 0, 0).
    return startTransform(TweenSystem::Kind::LocalY, t, Vec4(to, 0, 0, 0), duration);
}

Tween Tweens::scale(Transform& t, const Vec3& to, float duration) {
    return startTransform(TweenSystem::Kind::LocalScale, t, Vec4(to, 0), duration);
}

Tween Tweens::scale(Transform& t, float uniform, float duration) {
    return scale(t, Vec3(uniform, uniform, uniform), duration);
}

Tween Tweens::rotate(Transform& t, const Vec3& eulerTo, float duration, RotationPath path) {
    return startTransform(TweenSystem::Kind::Rotation, t, Vec4(eulerTo, 0), duration).path(path);
}

Tween Tweens::rotateLocal(Transform& t, const Vec3& eulerTo, float duration, RotationPath path) {
    return startTransform(TweenSystem::Kind::LocalRotation, t, Vec4(eulerTo, 0), duration)
        .path(path);
}

Tween Tweens::startProperty(const void* target, std::shared_ptr<LifeToken> token,
                            std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                            const Vec4& to, float duration) {
    Tween handle;
    auto& s = system().open(TweenSystem::Kind::Property, duration, handle);
    s.ease = defaultEase_;
    s.target = target;
    s.token = std::move(token);
    s.get = std::move(get);
    s.set = std::move(set);
    s.to = to;
    return handle;
}

// With no target or token set, killTarget() cannot find this tween until the caller binds an
// owner.
Tween Tweens::startValue(const Vec4& from, const Vec4& to, float duration,
                         std::function<void(const Vec4&)> set) {
    Tween handle;
    auto& s = system().open(TweenSystem::Kind::Property, duration, handle);
    s.ease = defaultEase_;
    // Marks from as already given, as there is no getter to read a start value from.
    s.fixedStart = true;
    s.from = from;
    s.to = to;
    s.set = std::move(set);
    return handle;
}

Tween Tweens::delayedCall(float seconds, std::function<void()> fn) {
    Tween handle;
    // The wait is the tween's duration and fn is its completion callback; nothing is interpolated.
    auto& s = system().open(TweenSystem::Kind::Call, seconds, handle);
    s.ease = Ease::Linear;
    s.onComplete = std::move(fn);
    return handle;
}

Tween Tweens::projection(Camera& camera, const Mat4& to, float duration) {
    return startProjection(camera, nullptr, to, duration);
}

Tween Tweens::projection(Camera& camera, const Mat4& from, const Mat4& to, float duration) {
    return startProjection(camera, &from, to, duration);
}

Tween Tweens::startProjection(Camera& camera, const Mat4* from, const Mat4& to, float duration) {
    // A matrix does not fit the four floats a tween carries: the tween runs a blend factor from
    // 0 to 1 and the ends live beside it.
    struct Ends {
        Mat4 from;
        Mat4 to;
        bool fixedStart;
    };
    // Both callbacks share one Ends, because the getter may write the start matrix that the setter
    // reads later. The matrices are copied in, so the caller's own need not outlive this call.
    auto ends = std::make_shared<Ends>(Ends{from ? *from : Mat4(), to, from != nullptr});
    Camera* cam = &camera;
    return startProperty(
        cam, cam->lifeToken(),
        [ends, cam] {
            // Taken here rather than when the tween is made, so a delayed tween starts from the
            // projection the camera has by then.
            if (!ends->fixedStart) {
                ends->from = cam->projectionMatrix();
            }
            // This is the blend factor's start, not a camera value; at a factor of 0.5 each matrix
            // element is midway between the two ends.
            return Vec4(0, 0, 0, 0);
        },
        [ends, cam](const Vec4& v) {
            // The last step lands on the end exactly; a blend at 1 need not in floats.
            cam->setProjectionMatrix(v.x == 1.0f ? ends->to
                                                 : Mat4::lerp(ends->from, ends->to, v.x));
        },
        Vec4(1, 0, 0, 0), duration);
}

Tween Tweens::volume(AudioSource& source, float to, float duration) {
    AudioSource* p = &source;
    // The class name is needed because the parameter to hides the function of the same name.
    return Tweens::to(
        source, [p] { return p->volume; }, [p](float v) { p->volume = v; }, to, duration);
}

int Tweens::killTarget(const void* target, bool complete) {
    return system().killTarget(target, complete);
}

int Tweens::killAll(bool complete) {
    return system().killAll(complete);
}

bool Tweens::isTweening(const void* target) {
    return system().isTweening(target);
}

}  // namespace engine
