#pragma once
// The studio's static utility kit: number and text formatting, parsing, dates, random choice,
// remapping and small maths, transforms and screen UI, JSON and collections, device, files, and
// waits. The implementation is split by family (Extensions*.cpp) to keep each file small.

#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utility/ExtensionsWaitDetail.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace framework {

class Extensions {
  public:
    // Fisher-Yates on the engine's shared generator: for k from the end down to 1, swap k with a
    // uniform index in [0, k]. Lists of fewer than two elements stay as they are.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int k = static_cast<int>(list.size()) - 1; k >= 1; --k) {
            int r = engine::Random::range(0, k + 1);
            std::swap(list[r], list[k]);
        }
    }

    // The first canvas on t or on its ancestors, walking up parent by parent; null when the top
    // is reached without one.
    static engine::Canvas* GetCanvas(const engine::Transform& t);

    // ---- number and text formatting, parsing, dates and timestamps ----

    // ---- end of formatting, parsing and dates ----

    // ---- random choice, JSON and collections, device and Android, files ----

    // ---- end of random choice, JSON, collections, device and files ----

    // ---- remapping, interpolation and small maths ----

    // ---- end of remapping and maths ----

    // ---- transforms, scene objects and screen UI ----

    // ---- end of transforms, scene objects and screen UI ----

    // ---- component copies, textures, tweens, waits and delayed actions ----

    // Adds a component of c's exact type to destination, copies every field c's class lists in
    // its FieldList into it (the rest keep their defaults) and returns it. Throws
    // std::invalid_argument for a null argument or a class without a field list of its own.
    static engine::Component* CopyComponent(const engine::Component* c,
                                            engine::GameObject* destination);

    // A width x height ARGB32 texture without mip levels, sampled by nearest pixel, every pixel
    // the colour, already applied. Throws std::invalid_argument for a side outside
    // 1..engine::Texture::kMaxSide.
    static engine::TexturePtr CreateColorFilledTexture(int width, int height,
                                                       const engine::Color& color);

    // Blends the camera's projection matrix from the one it has now to `end` over `duration`
    // seconds of unscaled time, with the default ease. The tween ends with the camera.
    static engine::Tween DoMatrix(engine::Camera& camera, const engine::Mat4& end, float duration);
    // The source's volume from its value when the tween starts to `end`, in unscaled time.
    static engine::Tween DoVolume(engine::AudioSource& source, float end, float duration);

    // The one shared scaled-time wait of exactly this duration, made on its first request and
    // kept for the whole run. Routines only read it: never alter it.
    static const engine::SecondsWait& GetWait(float seconds);
    // Every wait GetWait has handed out, by duration; it only grows.
    static const detail::WaitMap& WaitDictionary();

    // A routine (not started: start it on one of your components) that waits `seconds` through
    // GetWait, runs `before` when given, then sets the object's active state. An object destroyed
    // meanwhile is left alone, with a warning.
    static engine::Routine SetActiveAfterSeconds(engine::GameObject& obj, float seconds,
                                                 bool state = false,
                                                 std::function<void()> before = {});
    // A routine that waits `seconds` through GetWait, then runs the action when given.
    static engine::Routine RoutineDoAfterSeconds(float seconds, std::function<void()> action = {});
    // Starts RoutineDoAfterSeconds on the component, so it ends early when the component is
    // disabled or destroyed.
    static void DoAfterSeconds(engine::Component& component, float seconds,
                               std::function<void()> action = {});

    // ---- end of copies, textures, tweens and waits ----
};

}  // namespace framework
