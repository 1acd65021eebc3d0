#pragma once
// Starting points for tweens: transforms, any property through getter and setter callbacks
// (screen UI alpha, colour and anchored position among them), plain values and delayed calls.
//   Tweens::move(transform, to, 0.5f).ease(Ease::OutBack).delay(0.1f).onComplete(fn);
// Every tween reads its start value when it actually starts, after its delay.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class AudioSource;
class Camera;
struct Mat4;
class Transform;

// Something whose death a tween can notice: Components, GameObjects, Transforms.
template <class T>
concept LifeTracked = requires(const T& t) {
    { t.lifeToken() } -> std::convertible_to<std::shared_ptr<LifeToken>>;
};

// A target with a float opacity (a canvas group, say).
template <class T>
concept AlphaTarget = LifeTracked<T> && requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.setAlpha(a);
};

// A target with a tint colour (text, images).
template <class T>
concept ColorTarget = LifeTracked<T> && requires(T& t, const Color& c) {
    { t.color() } -> std::convertible_to<Color>;
    t.setColor(c);
};

// A screen UI rectangle placed by its anchored position.
template <class T>
concept AnchoredTarget = LifeTracked<T> && requires(T& t, const Vec2& p) {
    { t.anchoredPosition() } -> std::convertible_to<Vec2>;
    t.setAnchoredPosition(p);
};

class Tweens {
  public:
    // The current engine's tween system.
    static TweenSystem& system();

    // --- transforms (kill them with killTarget(&transform)) ---
    static Tween move(Transform& t, const Vec3& to, float duration);
    static Tween moveLocal(Transform& t, const Vec3& to, float duration);
    // Local y alone: x and z are read fresh each step, so other code may move them meanwhile.
    static Tween moveLocalY(Transform& t, float to, float duration);
    static Tween scale(Transform& t, const Vec3& to, float duration);
    static Tween scale(Transform& t, float uniform, float duration);
    // To Euler angles (degrees), world or local; the shortest arc unless told otherwise.
    static Tween rotate(Transform& t, const Vec3& eulerTo, float duration,
                        RotationPath path = RotationPath::Shortest);
    static Tween rotateLocal(Transform& t, const Vec3& eulerTo, float duration,
                             RotationPath path = RotationPath::Shortest);

    // --- any property of an owner (killTarget(&owner) stops it; it ends with the owner) ---
    // get returns a float, Vec2, Vec3 or Color; set takes the same type.
    template <LifeTracked Owner, class Get, class Set,
              class V = std::decay_t<std::invoke_result_t<Get&>>>
    requires Tweenable<V> && std::invocable<Set&, const V&>
    static Tween to(Owner& owner, Get get, Set set, const std::type_identity_t<V>& end,
                    float duration) {
        return startProperty(
            &owner, owner.lifeToken(),
            [get = std::move(get)]() mutable { return TweenValue<V>::pack(get()); },
            [set = std::move(set)](const Vec4& v) mutable { set(TweenValue<V>::unpack(v)); },
            TweenValue<V>::pack(end), duration);
    }

    // Opacity: through alpha()/setAlpha() when the target has them, else the colour's alpha.
    template <class T>
    requires AlphaTarget<T> || ColorTarget<T>
    static Tween fade(T& target, float to, float duration) {
        T* p = &target;
        if constexpr (AlphaTarget<T>) {
            return Tweens::to(
                target, [p] { return static_cast<float>(p->alpha()); },
                [p](float a) { p->setAlpha(a); }, to, duration);
        } else {
            return Tweens::to(
                target, [p] { return static_cast<Color>(p->color()).a; },
                [p](float a) {
                    Color c = p->color();
                    c.a = a;
                    p->setColor(c);
                },
                to, duration);
        }
    }

    template <ColorTarget T>
    static Tween color(T& target, const Color& to, float duration) {
        T* p = &target;
        return Tweens::to(
            target, [p] { return static_cast<Color>(p->color()); },
            [p](const Color& c) { p->setColor(c); }, to, duration);
    }

    template <AnchoredTarget T>
    static Tween anchoredPosition(T& rect, const Vec2& to, float duration) {
        T* p = &rect;
        return Tweens::to(
            rect, [p] { return static_cast<Vec2>(p->anchoredPosition()); },
            [p](const Vec2& v) { p->setAnchoredPosition(v); }, to, duration);
    }

    // --- cameras and audio (killTarget(&camera) or killTarget(&source) stops them) ---
    // The projection matrix, blended element by element (clamped to the two ends, since a
    // projection blended past either end is no projection at all) from the one the camera has
    // when the tween starts; the second form starts from `from` instead.
    static Tween projection(Camera& camera, const Mat4& to, float duration);
    static Tween projection(Camera& camera, const Mat4& from, const Mat4& to, float duration);
    // The source's volume, from the one it has when the tween starts.
    static Tween volume(AudioSource& source, float to, float duration);

    // --- plain values: onUpdate(value) every step. Bind an owner with .bindTo(owner). ---
    template <class F>
    requires std::invocable<F&, float>
    static Tween value(float from, float to, float duration, F onUpdate) {
        return startValue(TweenValue<float>::pack(from), TweenValue<float>::pack(to), duration,
                          [f = std::move(onUpdate)](const Vec4& v) mutable { f(v.x); });
    }
    template <Tweenable V, class F>
    requires(!std::same_as<V, float>) && std::invocable<F&, const V&> static Tween
        value(const V& from, const V& to, float duration, F onUpdate) {
        return startValue(
            TweenValue<V>::pack(from), TweenValue<V>::pack(to), duration,
            [f = std::move(onUpdate)](const Vec4& v) mutable { f(TweenValue<V>::unpack(v)); });
    }

    // fn runs once, seconds from now (scaled time unless .setUnscaled()).
    static Tween delayedCall(float seconds, std::function<void()> fn);

    // --- ending tweens ---
    // Matches the exact pointer a tween was made for (or bound to); returns how many ended.
    // With complete, each first lands on its final value and fires onComplete.
    static int killTarget(const void* target, bool complete = false);
    static int killAll(bool complete = false);
    static bool isTweening(const void* target);

    // Used by every tween that does not choose its own ease; OutQuad until changed.
    static Ease defaultEase() { return defaultEase_; }
    static void setDefaultEase(Ease e) { defaultEase_ = e; }

  private:
    static Tween startTransform(TweenSystem::Kind kind, Transform& t, const Vec4& to,
                                float duration);
    static Tween startProperty(const void* target, std::shared_ptr<LifeToken> token,
                               std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                               const Vec4& to, float duration);
    static Tween startValue(const Vec4& from, const Vec4& to, float duration,
                            std::function<void(const Vec4&)> set);
    static Tween startProjection(Camera& camera, const Mat4* from, const Mat4& to, float duration);

    static inline Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace engine
