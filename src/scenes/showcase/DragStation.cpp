// The drag station: the level's player object dragged in the plane facing the camera, a shadow
// that follows it with its height locked, and a buddy that follows it smoothly.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldText.h"
#include "framework/movement/Dragger.h"
#include "framework/movement/MoveController.h"
#include "framework/movement/TransformFollower.h"
#include "game/level/GameManager.h"
#include "scenes/showcase/DragReach.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/ShowcaseBuild.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Json = ShowcaseStations::Json;

// Builds the station between open and close: first the scenery, then the player with its dragger
// and reach disc, then the two followers, and last the camera and the probes. The followers and
// the probes refer to the player, so it has to exist before them.
void dragStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("drag");
    const StationDesc& d = s.d;

    ShowcaseShapes::solid("Wall", s.world, b.shapes.box, Vec3(0, 2.0f, 1.2f), Vec3(14, 9, 0.2f),
                          d.color("wall"));
    ShowcaseShapes::solid("Floor", s.world, b.shapes.box, Vec3(0, -0.6f, 0), Vec3(14, 0.2f, 3),
                          d.color("floor"));

    GameObject* player = ShowcaseShapes::solid("Player", s.world, b.shapes.box, Vec3(0, 1.0f, 0),
                                               Vec3(0.8f, 0.8f, 0.8f), d.color("player"));
    // The game manager is given this box as the level's player, so the station works on the same
    // object as the game's own code.
    b.game.player = player;
    auto* grab = player->addComponent<framework::MoveController>();
    engine::WorldText* tag =
        b.label(player->transform(), Vec3(0, 1.0f, -0.2f), d.text("player"), 0.3f);
    // Undoes the player's scale, 0.8 x 1.25 = 1, so the text keeps its intended size. The offset
    // is still scaled: 1.0 above the centre becomes 0.8.
    tag->transform().setLocalScale(Vec3(1.25f, 1.25f, 1.25f));

    auto* drag = s.world.gameObject().addComponent<framework::Dragger>();
    drag->fixedCameraForRaycast = &b.camera;
    GameObject* reachDisc = ShowcaseShapes::solid("Reach", s.world, b.shapes.disc, Vec3(),
                                                  Vec3(1, 1, 1), d.color("reach"));
    // Tips the flat disc upright to face the camera. DragReach relies on this when it scales local
    // x and z to the drag radius.
    reachDisc->transform().setLocalEulerAngles(Vec3(90, 0, 0));
    // Starts hidden; DragReach switches it on once a drag is under way.
    reachDisc->setActive(false);
    auto* reach = s.world.gameObject().addComponent<DragReach>();
    reach->dragger = drag;
    reach->disc = reachDisc;
    b.label(s.world, Vec3(-1.6f, 2.6f, 0.9f), d.text("reach"), 0.3f);

    // The shadow keeps to the floor whatever the player's height.
    GameObject* shadow = ShowcaseShapes::solid("Shadow", s.world, b.shapes.ball, Vec3(0, -0.48f, 0),
                                               Vec3(0.9f, 0.04f, 0.9f), d.color("shadow"));
    auto* shadowFollow = shadow->addComponent<framework::TransformFollower>();
    shadowFollow->_followObject = &player->transform();
    shadowFollow->_resetOffset = true;
    shadowFollow->_lockY = true;
    // Rests the flattened ball on the floor: the floor's top is at -0.6 + 0.1 = -0.5, and half of
    // the ball's 0.04 height adds 0.02. A change to the floor's height or the ball's thickness has
    // to be made here and in the starting position too.
    shadowFollow->_lockedPos = Vec3(0, -0.48f, 0);
    b.label(s.world, Vec3(0, -1.1f, -1.2f), d.text("shadow"), 0.26f);

    GameObject* buddy = ShowcaseShapes::solid("Buddy", s.world, b.shapes.ball, Vec3(1.6f, 1.0f, 0),
                                              Vec3(0.5f, 0.5f, 0.5f), d.color("buddy"));
    auto* buddyFollow = buddy->addComponent<framework::TransformFollower>();
    buddyFollow->_followObject = &player->transform();
    // One setting feeds both times, so the buddy lags equally sideways and upwards.
    buddyFollow->_horizontalSmoothTime = buddyFollow->_upSmoothTime = d.number("buddySmoothTime");
    engine::WorldText* buddyTag =
        b.label(buddy->transform(), Vec3(0, -1.3f, -0.2f), d.text("buddy"), 0.26f);
    // Undoes the buddy's scale, 0.5 x 2 = 1; the tag's offset of -1.3 comes out as -0.65.
    buddyTag->transform().setLocalScale(Vec3(2, 2, 2));

    b.stationCamera(s, Vec3(0, 1.5f, -6.0f), Vec3(4, 0, 0), d.number("cameraFov"));

    // Probes report x relative to the station, so the numbers don't depend on where it stands in
    // the world; y and z stay as they are in the world.
    const float originX = s.world.position().x;
    // Captured by value, as the probes run after this function has returned. If the object is
    // gone, "position" is simply left out.
    auto place = [originX](const Ref<GameObject>& o, Json& j) {
        if (o) {
            const Vec3 p = o->transform().position();
            j["position"] = ShowcaseStations::vec(p.x - originX, p.y, p.z);
        }
    };
    // The probe holds Refs and tests each one on its own, so losing one object drops its entries
    // and keeps the rest.
    s.station.probes.emplace_back(
        "player", [place, p = Ref<GameObject>(player), g = Ref<framework::MoveController>(grab),
                   dr = Ref<framework::Dragger>(drag)](Json& j) {
            place(p, j);
            if (g) {
                j["clickOffset"] =
                    ShowcaseStations::vec(g->clickOffset.x, g->clickOffset.y, g->clickOffset.z);
            }
            if (dr) {
                j["maxDragDistance"] = ShowcaseStations::number(dr->maxDragDistance);
            }
        });
    s.station.probes.emplace_back("shadow",
                                  [place, o = Ref<GameObject>(shadow)](Json& j) { place(o, j); });
    s.station.probes.emplace_back("buddy",
                                  [place, o = Ref<GameObject>(buddy)](Json& j) { place(o, j); });
    b.close(s);
}

}  // namespace scenes
