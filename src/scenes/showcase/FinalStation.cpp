// The final station: the end-of-level area with its row of multiplier parts, each coloured by
// the final manager's hue sweep and labelled with its multiplier.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "framework/combat/FinalManager.h"
#include "framework/combat/FinalPart.h"
#include "scenes/UiKit.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/ShowcaseBuild.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using Json = ShowcaseStations::Json;

namespace {
// Paints every part with the next colours of the sweep, in order.
void paint(framework::FinalManagerBase& m) {
    for (const auto& part : m.finalPartList) {
        if (!part) {
            continue;
        }
        // The colour is taken only once a renderer is found, so a part without one doesn't use up
        // a step of the sweep.
        if (auto* r = part->gameObject().getComponentInChildren<engine::MeshRenderer>()) {
            r->material().color = m.nextColor();
        }
    }
}
}  // namespace

// Builds the parts under one area and their score texts on a separate board; the manager's list of
// parts and each part's scoreText tie the two together. The buttons and the probe work through
// that list.
void finalStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("final");
    const StationDesc& d = s.d;
    // The cast drops any fraction: 5.9 gives 5 parts.
    const int count = static_cast<int>(d.number("parts"));
    const float step = d.number("step");

    GameObject* area = GameObject::create("FinalArea", &s.world);
    auto* manager = area->addComponent<framework::FinalManager>();
    manager->finalPartCount = count;
    // The template's colour has no saturation; the showcase gives it some to see the sweep.
    manager->m_Saturation = d.number("saturation");
    manager->m_Vibrance = d.number("value");
    // Each part takes 2.2 of length and 4 more are shared by the two ends: 5 parts give 11 + 4 =
    // 15.
    ShowcaseShapes::solid("Runway", s.world, b.shapes.box, Vec3(0, -0.15f, 0),
                          Vec3(4, 0.1f, static_cast<float>(count) * 2.2f + 4), d.color("runway"));
    // The multipliers are screen texts, as on a phone, on a canvas standing in the world.
    GameObject* board = GameObject::create("FinalScores", &s.world);
    auto* canvas = board->addComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::WorldSpace;
    board->addComponent<engine::RectTransform>()->setSizeDelta(
        Vec2(4, static_cast<float>(count) * 2.2f));
    // The steps are 0.2 high and centred on zero, so their tops are at 0.1; the board floats 0.04
    // above them, clear of the surface.
    board->transform().setLocalPosition(Vec3(0, 0.14f, 0));
    // Lays the board flat, so its height runs along the row of parts.
    board->transform().setLocalEulerAngles(Vec3(90, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Centres the row on the station: with 5 parts z runs -4.4, -2.2, 0, 2.2, 4.4. Steps 2.0
        // deep at this spacing leave a gap of 0.2.
        const float z = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 2.2f;
        GameObject* partObject = GameObject::create("FinalPart", &area->transform());
        partObject->transform().setLocalPosition(Vec3(0, 0, z));
        // The runway colour is only a start; paint replaces it. The step is a child of the part,
        // which is why paint searches the children for a renderer.
        ShowcaseShapes::solid("Step", partObject->transform(), b.shapes.box, Vec3(0, 0, 0),
                              Vec3(3.6f, 0.2f, 2.0f), d.color("runway"));
        auto* part = partObject->addComponent<framework::FinalPart>();
        // The first part is always worth 1; with a step of 0.5 the next ones are 1.5 and 2.
        part->myScore = 1.0f + step * static_cast<float>(i);
        part->scoreText = UiKit::label("Score", board->transform(), Vec2(0.5f, 0.5f), Vec2(0, -z),
                                       Vec2(3.4f, 1.4f), 0.9f, "", d.color("ink"),
                                       engine::TextAlign::MiddleCenter);
        manager->finalPartList.emplace_back(part);
    }
    // Has to follow the loop: paint walks the manager's list, which is empty before it.
    paint(*manager);
    b.label(s.world, Vec3(-3.2f, 1.2f, 0), d.text("final"), 0.4f);

    // The buttons and the probe keep this Ref instead of the raw pointer and test it on each call,
    // as they can run long after the builder has returned.
    Ref<framework::FinalManager> m(manager);
    b.button(s, "RecolourButton", d.text("recolour"), 3, 0, [m] {
        if (m) {
            paint(*m);
        }
    });
    b.button(s, "DoubleScoresButton", d.text("double"), 0, 0, [m] {
        if (!m) {
            return;
        }
        for (const auto& part : m->finalPartList) {
            if (part) {
                // Takes the new score, not a factor: a part at 1.5 is passed 3.0.
                part->ChangeMyScore(part->myScore * 2.0f);
            }
        }
    });

    b.stationCamera(s, Vec3(0, 9.0f, -9.0f), Vec3(45, 0, 0), d.number("cameraFov"));

    s.station.probes.emplace_back("parts", [m](Json& j) {
        // Stays an empty array when the manager is gone, so "list" is there in either case, while
        // "hue" is left out.
        Json list = Json::array();
        if (m) {
            for (const auto& part : m->finalPartList) {
                if (part) {
                    list.push_back({{"score", ShowcaseStations::number(part->myScore)},
                                    {"text", part->scoreText ? part->scoreText->text() : ""}});
                }
            }
            j["hue"] = ShowcaseStations::number(m->m_Hue);
        }
        j["list"] = list;
    });
    b.close(s);
}

}  // namespace scenes
