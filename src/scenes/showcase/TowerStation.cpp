// The tower station: once the level has started the tower shoots at its targets at its fire
// rate; each level bought raises it and shortens the time between shots.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/WorldText.h"
#include "framework/kit/LevelPlay.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/ShowcaseBuild.h"
#include "scenes/showcase/ShowcaseTower.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Json = ShowcaseStations::Json;

// Builds the tower first and then its targets, because each target needs the tower's pointer and
// is entered in its list. The buttons and probes come last and hold Refs to what was built.
void towerStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("tower");
    const StationDesc& d = s.d;

    ShowcaseShapes::solid("Ground", s.world, b.shapes.box, Vec3(0, -0.1f, 3), Vec3(14, 0.2f, 12),
                          d.color("ground"));
    GameObject* towerObject = GameObject::create("Tower", &s.world);
    towerObject->transform().setLocalPosition(Vec3(0, 0, -1));
    // Two units tall and centred at 1, so it stands on the tower's origin; OnLevelUpgrade keeps
    // that footing when it resizes the body.
    GameObject* body = ShowcaseShapes::solid("TowerBody", towerObject->transform(), b.shapes.box,
                                             Vec3(0, 1, 0), Vec3(1, 2, 1), d.color("tower"));
    GameObject* bolt = ShowcaseShapes::solid("Bolt", s.world, b.shapes.ball, Vec3(),
                                             Vec3(0.3f, 0.3f, 0.3f), d.color("bolt"));
    // Hidden until FireWeapon shows it, and hidden again by onFrame at the end of each flight.
    bolt->setActive(false);
    auto* tower = towerObject->addComponent<ShowcaseTower>();
    tower->myId = 0;
    tower->fireTime = d.number("fireTime");
    tower->maxLevel = static_cast<int32_t>(d.number("maxLevel"));
    tower->bolt = bolt;
    tower->body = body;
    b.label(towerObject->transform(), Vec3(-2.2f, 1.0f, 0), d.text("tower"), 0.4f);
    // Created empty because showLevel writes the text from levelFormat.
    tower->levelLabel = b.label(s.world, Vec3(3.4f, 0.5f, -1.0f), "", 0.42f);
    tower->levelLabel->size = engine::Vec2(10, 0.7f);
    tower->levelFormat = d.text("level");

    Ref<ShowcaseTower> t(tower);
    std::vector<Ref<ShowcaseTarget>> targets;
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        GameObject* target = GameObject::create("Target", &s.world);
        target->transform().setLocalPosition(Vec3(x, 0, 7));
        // The ball is a child resting on its parent's origin: centre 0.6, diameter 1.2. When
        // KillMe scales the parent's y to 0.15, the centre drops to 0.09 and the flattened ball
        // still touches the ground.
        ShowcaseShapes::solid("TargetBall", target->transform(), b.shapes.ball, Vec3(0, 0.6f, 0),
                              Vec3(1.2f, 1.2f, 1.2f), d.color("target"));
        auto* mark = target->addComponent<ShowcaseTarget>();
        mark->myId = 1;
        mark->fullHealth = d.number("targetHealth");
        // The link runs both ways: the target uses this Ref to leave the list when killed and to
        // rejoin it, while the call below enters it for the first time.
        mark->tower = tower;
        tower->AddMeToList(mark);
        // Kept apart from the tower's list so the probe can also report dead targets, in the order
        // they were built.
        targets.emplace_back(mark);
    }
    b.label(s.world, Vec3(0, 1.9f, 8.6f), d.text("targets"), 0.4f);

    b.button(s, "StartLevelButton", d.text("start"), 0, 0,
             [] { framework::LevelPlay::startIfWaiting(); });
    b.button(s, "TowerLevelButton", d.text("levelUp"), 3, 0, [t] {
        if (t) {
            t->UpdateMyLevel(1);
        }
    });

    b.stationCamera(s, Vec3(0, 11, -7), Vec3(50, 0, 0), d.number("cameraFov"));

    s.station.probes.emplace_back("tower", [t](Json& j) {
        if (!t) {
            return;
        }
        j["level"] = t->currentLevel();
        j["maxLevel"] = t->maxLevel;
        j["fireTime"] = ShowcaseStations::number(t->fireTime);
        j["shots"] = t->shots;
        // Drops when a target is killed and rises again when it stands up.
        j["targets"] = t->damageables.size();
    });
    s.station.probes.emplace_back("targets", [targets](Json& j) {
        Json list = Json::array();
        for (const auto& m : targets) {
            if (m) {
                list.push_back({{"health", ShowcaseStations::number(m->health())},
                                {"dead", m->amIDead},
                                {"deaths", m->deaths}});
            }
        }
        j["list"] = list;
    });
    b.close(s);
}

}  // namespace scenes
