// Extensions: transforms, scene objects and screen UI.

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/utility/Extensions.h"

namespace framework {

namespace {
// An overlay canvas's screen point seen without a camera: a ray along +z from in front of the
// UI, as the screen points of overlay elements are their x and y.
engine::Ray rayWithoutCamera(const engine::Vec2& screen) {
    return engine::Ray(engine::Vec3(screen.x, screen.y, -100.0f), engine::Vec3(0.0f, 0.0f, 1.0f));
}

// Where the pivot of a rectangle lies within it, measured from the pivot. Rectangles here are
// kept relative to their pivot, so this is zero unless the rectangle was built some other way.
engine::Vec2 pivotOffset(const engine::RectTransform& r) {
    // With a width of 200, a pivot of 0.5 and xMin at -100, x is 200 * 0.5 - 100 = 0.
    engine::Rect rect = r.localRect();
    return {rect.width * r.pivot().x + rect.xMin(), rect.height * r.pivot().y + rect.yMin()};
}
}  // namespace

namespace detail {

// Splits the path into names, finds the root with the first name and then goes down one child per
// name. Both kinds of slash separate, and empty names are dropped, so "/A//B/" leads to the same
// object as "A/B".
engine::GameObject& objectOnScenePath(std::string_view path) {
    if (path.empty()) {
        throw std::invalid_argument("The path is null");
    }
    std::vector<std::string_view> names;
    size_t start = 0;
    // The index runs one past the end so that the last name is closed as well. For "A/B", i = 1
    // stores "A" and moves start to 2, and i = 3 stores "B".
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (i > start) {
                names.push_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    if (names.empty()) {
        throw std::invalid_argument("The path is corrupt");
    }
    engine::GameObject* at = nullptr;
    // The first object with a matching name is taken for good, here and among the children below.
    // If two siblings share a name, the second is not tried even when only it holds the rest of
    // the path.
    for (engine::GameObject* root : engine::Engine::get().activeScene().rootObjects()) {
        if (root && root->name() == names.front()) {
            at = root;
            break;
        }
    }
    // A name without a match leaves `at` null, which ends the walk and leads to the throw below.
    for (size_t n = 1; at && n < names.size(); ++n) {
        engine::GameObject* next = nullptr;
        for (engine::Transform* child : at->transform().children()) {
            if (child->gameObject().name() == names[n]) {
                next = &child->gameObject();
                break;
            }
        }
        at = next;
    }
    if (!at) {
        throw std::invalid_argument("The path is corrupt");
    }
    return *at;
}

}  // namespace detail

engine::Camera* Extensions::Camera() {
    // The main camera is looked up only while the kept reference is empty. A change of main camera
    // goes unnoticed as long as the old reference still holds.
    if (!_camera) {
        _camera = engine::Camera::main();
    }
    return _camera.get();
}

engine::Transform* Extensions::GetCanvasTransform() {
    // Without a canvas in the scene the result is null and nothing is kept, so the next call
    // searches again.
    if (!cachedCanvasTransform) {
        if (engine::Canvas* c = engine::Engine::get().findFirst<engine::Canvas>()) {
            cachedCanvasTransform = &c->transform();
        }
    }
    return cachedCanvasTransform.get();
}

bool Extensions::IsOverUI() {
    auto& engine = engine::Engine::get();
    // Event data and hit list are both made anew on each call, so hits from an earlier call cannot
    // count in this one.
    _eventDataCurrentPosition = std::make_shared<engine::PointerEventData>();
    _eventDataCurrentPosition->position = engine.input().position();
    _results = std::make_shared<std::vector<engine::UiHit>>();
    engine.module<engine::UiSystem>().raycast(_eventDataCurrentPosition->position, *_results);
    return !_results->empty();
}

// Sends a ray through the screen point of the element's origin and returns the x and y where it
// meets the element's own plane. Zero is returned when there is no such point, which a caller
// cannot tell from a real hit at the origin.
engine::Vec2 Extensions::GetWorldPositionOfCanvasElement(const engine::RectTransform& element) {
    engine::UiFrame frame = element.frame();
    engine::Vec3 position = frame.matrix.multiplyPoint3x4(engine::Vec3(0.0f, 0.0f, 0.0f));
    // The first two matrix columns are the element's x and y axes, so their cross product is the
    // plane's normal. Its length is zero when either axis has been scaled to nothing.
    engine::Vec3 normal = cross(frame.matrix.column(0).xyz(), frame.matrix.column(1).xyz());
    if (normal.sqrLength() < 1e-20f) {
        return {};  // squashed flat: there is no plane to meet
    }
    engine::Vec2 screen = position.xy();
    const engine::Camera* camera = Camera();
    engine::Ray ray = camera ? camera->screenPointToRay(screen) : rayWithoutCamera(screen);
    float enter = 0.0f;
    if (!engine::Plane(normal, position).raycast(ray, enter)) {
        return {};
    }
    return ray.getPoint(enter).xy();
}

// Finds the position in the space of `to` that lies under the pivot of `from`, going from local to
// canvas coordinates and back to local. The canvas point is the common ground, so the two need not
// share a parent.
engine::Vec2 Extensions::SwitchToRectTransform(const engine::RectTransform& from,
                                               const engine::RectTransform& to) {
    engine::UiFrame fromFrame = from.frame();
    engine::Vec2 screen = fromFrame.toCanvas(engine::Vec2()) + pivotOffset(from);
    engine::Vec2 local;
    if (!to.frame().toLocal(screen, local)) {
        local = engine::Vec2();  // seen edge on: no point of its plane lies under the screen point
    }
    return local - pivotOffset(to);
}

// The box fits a camera that looks straight down: it reaches orthographicSize to each side in x
// and z, and runs in y from the far to the near plane. At (0, 10, 0) with size 5, near 1 and far
// 20 it spans (-5, -10, -5) to (5, 9, 5). Rotation and aspect ratio are not taken into account.
engine::Bounds Extensions::OrthographicBounds(const engine::Camera& camera) {
    engine::Vec3 p = camera.transform().position();
    float s = camera.orthographicSize;
    return engine::Bounds::fromMinMax(engine::Vec3(p.x - s, p.y - camera.farClip, p.z - s),
                                      engine::Vec3(p.x + s, p.y - camera.nearClip, p.z + s));
}

void Extensions::DestroyChildren(const engine::Transform& t) {
    // Destruction waits for the end of the frame, so the child list stays as it is meanwhile.
    for (engine::Transform* child : t.children()) {
        engine::destroy(&child->gameObject());
    }
}

void Extensions::DestroyAllChildren(const engine::Transform& t) {
    // Counting down keeps the indexes still to be visited valid even if a child were to leave the
    // list at once.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        engine::destroy(&t.child(i)->gameObject());
    }
}

void Extensions::SetLayersRecursively(engine::GameObject& obj, int layer) {
    // Depth first, the object before its children: the same walk as SetLayer's.
    SetLayer(obj, layer, true);
}

void Extensions::SetLayer(engine::GameObject& obj, int layer, bool applyToChildren) {
    obj.setLayer(layer);
    if (!applyToChildren) {
        return;
    }
    // The flag is passed on as true, so the layer reaches the whole subtree and not just the
    // direct children.
    for (int i = 0; i < obj.transform().childCount(); ++i) {
        SetLayer(obj.transform().child(i)->gameObject(), layer, true);
    }
}

void Extensions::ResetTransformation(engine::Transform& t) {
    // The position is set with setPosition, while rotation and scale go through the local setters
    // and are thus relative to the parent.
    t.setPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
    t.setLocalRotation(engine::Quat::identity());
    t.setLocalScale(engine::Vec3(1.0f, 1.0f, 1.0f));
}

// Sets the alpha at once; there is no transition over time. The colour channels are kept.
void Extensions::Fade(engine::SpriteRenderer& renderer, float alpha) {
    renderer.setColor(SetColorA(renderer.color(), alpha));
}

void Extensions::SetColorA(engine::Image& image, float alpha) {
    SetAlpha(image, alpha);
}

void Extensions::SetAlpha(engine::Graphic& graphic, float alpha) {
    graphic.setColor(SetColorA(graphic.color(), alpha));
}

// Works on a copy, so the caller has to use the returned colour. Alpha is a byte here, 0 to 255.
engine::Color32 Extensions::SetColorA(engine::Color32 color, uint8_t alpha) {
    color.a = alpha;
    return color;
}

// Alpha is stored as given, without clamping.
engine::Color Extensions::SetColorA(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// This setter and those below read the current pair and write it back with one component replaced,
// because the rectangle takes both at once.
void Extensions::SetSizeDeltaX(engine::RectTransform& rect, float x) {
    rect.setSizeDelta({x, rect.sizeDelta().y});
}

void Extensions::SetSizeDeltaY(engine::RectTransform& rect, float y) {
    rect.setSizeDelta({rect.sizeDelta().x, y});
}

void Extensions::SetAnchorPosX(engine::RectTransform& rect, float x) {
    rect.setAnchoredPosition({x, rect.anchoredPosition().y});
}

void Extensions::SetAnchorPosY(engine::RectTransform& rect, float y) {
    rect.setAnchoredPosition({rect.anchoredPosition().x, y});
}

void Extensions::SetPivotPosX(engine::RectTransform& rect, float x) {
    rect.setPivot({x, rect.pivot().y});
}

void Extensions::SetPivotPosY(engine::RectTransform& rect, float y) {
    rect.setPivot({rect.pivot().x, y});
}

}  // namespace framework
