#pragma once
// The studio's static utility kit: number and text formatting, parsing, dates, random choice,
// remapping and small maths, transforms and screen UI, JSON and collections, device, files, and
// waits. The implementation is split by family (Extensions*.cpp) to keep each file small.

#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utility/ExtensionsSceneDetail.h"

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

    // The scene's main camera, kept in _camera and looked up again once that camera is gone.
    static engine::Camera* Camera();
    // The transform of the first active canvas, kept in cachedCanvasTransform once found; null
    // while there is none (the next call searches again, as it does once the canvas is gone).
    static engine::Transform* GetCanvasTransform();
    // Whether the UI ray cast at the pointer's current screen position hits anything; the
    // pointer record and the hits are left in _eventDataCurrentPosition and _results.
    static bool IsOverUI();
    // The element's position taken as a screen point and cast through Camera() onto the
    // element's plane; (0, 0) when the ray misses it.
    static engine::Vec2 GetWorldPositionOfCanvasElement(const engine::RectTransform& element);
    // Where `from`'s pivot lies in the local space of `to`, both read as overlay elements.
    static engine::Vec2 SwitchToRectTransform(const engine::RectTransform& from,
                                              const engine::RectTransform& to);
    // The view volume of an orthographic camera looking straight down, square in x and z.
    static engine::Bounds OrthographicBounds(const engine::Camera& camera);
    // Both destroy the object of every child at the end of the frame; DestroyAllChildren visits
    // them from the last index down.
    static void DestroyChildren(const engine::Transform& t);
    static void DestroyAllChildren(const engine::Transform& t);
    // The object and all its descendants, depth first.
    static void SetLayersRecursively(engine::GameObject& obj, int layer);
    static void SetLayer(engine::GameObject& obj, int layer, bool applyToChildren = false);
    // World position zero, local rotation identity, local scale one.
    static void ResetTransformation(engine::Transform& t);

    template <class T>
    static T* GetOrAddComponent(engine::GameObject& obj) {
        T* found = obj.getComponent<T>();
        return found ? found : obj.addComponent<T>();
    }

    // The component T on the object a slash (or backslash) path names, from a root of the
    // active scene down through children, first match by name at each step; null when that
    // object has no T. Throws std::invalid_argument "The path is null" for a null or empty path
    // and "The path is corrupt" when the path has no names or one of them matches nothing.
    template <class T>
    static T* FindComponentInScene(std::string_view path) {
        engine::GameObject& obj = detail::objectOnScenePath(path);
        if constexpr (std::is_same_v<T, engine::Transform>) {
            return &obj.transform();
        } else {
            return obj.getComponent<T>();
        }
    }
    template <class T>
    static T* FindComponentInScene(const char* path) {
        return FindComponentInScene<T>(path ? std::string_view(path) : std::string_view());
    }

    // The nearest element (a later one wins only when strictly nearer); null for none.
    template <class T>
    static T* GetClosestTransform(const engine::Transform& t, const std::vector<T*>& items) {
        return detail::bestByDistance(t, items, false);
    }
    // The farthest element (a later one wins only when strictly farther). The search starts
    // from distance 0, so elements standing on t are never returned.
    template <class T>
    static T* GetFarestTransform(const engine::Transform& t, const std::vector<T*>& items) {
        return detail::bestByDistance(t, items, true);
    }

    // Alpha replaced, red, green and blue kept.
    static void Fade(engine::SpriteRenderer& renderer, float alpha);
    static void SetColorA(engine::Image& image, float alpha);
    static void SetAlpha(engine::Graphic& graphic, float alpha);
    static engine::Color32 SetColorA(engine::Color32 color, uint8_t alpha);
    static engine::Color SetColorA(engine::Color color, float alpha);

    // One coordinate replaced, the other kept.
    static void SetSizeDeltaX(engine::RectTransform& rect, float x);
    static void SetSizeDeltaY(engine::RectTransform& rect, float y);
    static void SetAnchorPosX(engine::RectTransform& rect, float x);
    static void SetAnchorPosY(engine::RectTransform& rect, float y);
    static void SetPivotPosX(engine::RectTransform& rect, float x);
    static void SetPivotPosY(engine::RectTransform& rect, float y);

    // Filled on first use and kept for the run.
    static inline engine::Ref<engine::Camera> _camera;
    static inline engine::Ref<engine::Transform> cachedCanvasTransform;
    // What the last IsOverUI call asked and found, new objects each call.
    static inline std::shared_ptr<engine::PointerEventData> _eventDataCurrentPosition;
    static inline std::shared_ptr<std::vector<engine::UiHit>> _results;

    // ---- end of transforms, scene objects and screen UI ----

    // ---- component copies, textures, tweens, waits and delayed actions ----

    // ---- end of copies, textures, tweens and waits ----
};

}  // namespace framework
