/*
 * Gives each station builder two roots to work under, one in the world and one on the screen: open
 * makes them, close hands the station over to the kit. In between, the builder hangs labels,
 * buttons and a camera under them through the references in Open. The kit's station count decides
 * the place in the world and grows only in close, so a station has to be closed before the next
 * one is opened.
 */
#include "scenes/showcase/ShowcaseBuild.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "framework/camera/HorizontalVirtualCamera.h"
#include "framework/movement/TextCameraLook.h"
#include "platform/vcam/VirtualCamera.h"
#include "scenes/UiKit.h"
#include "scenes/showcase/LensFit.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

ShowcaseBuild::Open ShowcaseBuild::open(const std::string& key) {
    const StationDesc& d = desc.station(key);
    // With two stations already closed the index is 2, so this one stands at x = 120.
    const auto index = static_cast<float>(kit.stations().size());
    GameObject* world = GameObject::create("Station " + key);
    world->transform().setPosition(Vec3(index * kSpacing, 0, 0));
    GameObject* controls = UiKit::node("Controls " + key, screen, Vec2(0.5f, 0.0f),
                                       Vec2(0.5f, 0.0f), Vec2(0, 0), Vec2(1080, 600));
    ShowcaseStations::Station s;
    s.key = key;
    s.title = d.title;
    s.help = d.help;
    s.world = world;
    s.screen = controls;
    return Open{std::move(s), d, world->transform(), controls->transform()};
}

void ShowcaseBuild::close(Open& s) {
    // The station is moved out, so its probes have to be added before this; s.world and s.controls
    // still refer to the same objects afterwards.
    kit.add(std::move(s.station));
}

engine::WorldText* ShowcaseBuild::label(engine::Transform& parent, const Vec3& at,
                                        const std::string& text, float size) {
    GameObject* o = GameObject::create("Label " + text.substr(0, 24), &parent);
    o->transform().setLocalPosition(at);
    auto* t = o->addComponent<engine::WorldText>();
    t->setText(text);
    // Ten characters at size 0.4 get a block 0.4 * 10 * 0.8 + 0.5 = 3.7 wide and 0.56 high.
    t->fontSize = size;
    // Bold capitals run wider than the font size suggests; the block must hold the whole line.
    t->size = Vec2(size * static_cast<float>(text.size()) * 0.8f + 0.5f, size * 1.4f);
    t->bold = true;
    t->color = desc.labelInk;
    o->addComponent<framework::TextCameraLook>();
    return t;
}

engine::Button* ShowcaseBuild::button(Open& s, const std::string& name, const std::string& caption,
                                      int column, int row, std::function<void()> fn) {
    // Columns 0 to 3 give x = -390, -130, 130 and 390, the same places as a full row of station
    // buttons.
    const float x = (static_cast<float>(column) - 1.5f) * 260.0f;
    engine::Image* face = UiKit::image(name, s.controls, Vec2(0.5f, 0.0f),
                                       Vec2(x, 330 + 120.0f * static_cast<float>(row)),
                                       Vec2(245, 100), "button", desc.selectedButton, false);
    UiKit::label(name + "Label", face->transform(), Vec2(0.5f, 0.5f), Vec2(0, 2), Vec2(245, 100),
                 30, caption, desc.ink, engine::TextAlign::MiddleCenter);
    return UiKit::makeButton(*face, std::move(fn));
}

platform::vcam::VirtualCamera* ShowcaseBuild::stationCamera(Open& s, const Vec3& at,
                                                            const Vec3& euler, float horizontalFov,
                                                            bool horizontalOnly) {
    GameObject* o = GameObject::create("Camera " + s.station.key, &s.world);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles(euler);
    auto* v = o->addComponent<platform::vcam::VirtualCamera>();
    v->lens.farClip = 300.0f;
    if (horizontalOnly) {
        o->addComponent<framework::HorizontalVirtualCamera>()->m_fieldOfView = horizontalFov;
    } else {
        auto* fit = o->addComponent<LensFit>();
        fit->horizontalFov = horizontalFov;
        fit->minVerticalFov = kMinVerticalFov;
        fit->screen = screen.gameObject().getComponent<engine::Canvas>();
        // 320 + 380 = 700 canvas units; the horizontal-only branch takes no account of them.
        fit->coveredHeight = kHeadingHeight + kControlsTop;
    }
    return v;
}

}  // namespace scenes
