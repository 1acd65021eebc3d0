// The quest pointer station: a flag in the world and a screen pointer to it, a cross over the
// flag while it is in view and an arrow at the screen's edge, turned toward it, while it is not.
// Look away swaps to a second rig camera off to the side, of higher priority; the brain
// blends between them.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"
#include "framework/helpers/Window_QuestPointer.h"
#include "platform/vcam/VirtualCamera.h"
#include "scenes/UiKit.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/ShowcaseBuild.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using Json = ShowcaseStations::Json;

void pointerStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("pointer");
    const StationDesc& d = s.d;

    ShowcaseShapes::solid("Ground", s.world, b.shapes.box, Vec3(0, -0.1f, 6), Vec3(40, 0.2f, 30),
                          d.color("ground"));
    GameObject* flag = GameObject::create("QuestFlag", &s.world);
    flag->transform().setLocalPosition(Vec3(0, 1.2f, 8));
    ShowcaseShapes::solid("Pole", flag->transform(), b.shapes.box, Vec3(0, 0, 0),
                          Vec3(0.15f, 2.4f, 0.15f), d.color("pole"));
    ShowcaseShapes::solid("Cloth", flag->transform(), b.shapes.box, Vec3(0.5f, 0.9f, 0),
                          Vec3(1.0f, 0.6f, 0.05f), d.color("flag"));
    b.label(flag->transform(), Vec3(0, 1.8f, 0), d.text("flag"), 0.45f);

    // The pointer on the screen: a frame that covers the station's screen and the pointer in it.
    GameObject* frame = UiKit::node("QuestPointer", s.controls, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f),
                                    Vec2(0, 0), Vec2(10, 10));
    engine::Image* arrow =
        UiKit::image(framework::Window_QuestPointer::kPointerChild, frame->transform(),
                     Vec2(0.5f, 0.5f), Vec2(), Vec2(120, 120), "arrow", d.color("pointer"), true);
    auto* pointer = frame->addComponent<framework::Window_QuestPointer>();
    pointer->arrowSprite = "arrow";
    pointer->crossSprite = "cross";
    pointer->targetTransform = &flag->transform();
    pointer->borderSize = d.number("border");

    platform::vcam::VirtualCamera* front =
        b.stationCamera(s, Vec3(0, 3, -6), Vec3(12, 0, 0), d.number("cameraFov"));
    platform::vcam::VirtualCamera* away = b.stationCamera(s, Vec3(d.number("awayShift"), 3, -6),
                                                          Vec3(12, 0, 0), d.number("cameraFov"));
    away->gameObject().setName("Camera pointer away");
    away->priority = front->priority - 1;
    Ref<platform::vcam::VirtualCamera> f(front), a(away);
    b.button(s, "LookAwayButton", d.text("look"), 3, 0, [f, a] {
        if (f && a) {
            a->priority = a->priority > f->priority ? f->priority - 1 : f->priority + 1;
        }
    });

    s.station.probes.emplace_back("pointer", [p = Ref<framework::Window_QuestPointer>(pointer),
                                              img = Ref<engine::Image>(arrow), f, a](Json& j) {
        if (p && img) {
            const Vec3 at = img->transform().position();
            j["sprite"] = img->sprite;
            j["screen"] = ShowcaseStations::vec(at.x, at.y, 0);
            j["angle"] = ShowcaseStations::number(img->transform().localEulerAngles().z);
        }
        if (f && a) {
            j["lookingAway"] = a->priority > f->priority;
        }
    });
    b.close(s);
}

}  // namespace scenes
