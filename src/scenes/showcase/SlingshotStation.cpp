// The slingshot station: pull back anywhere and let go; the dotted preview shows the flight the
// ball then takes under the engine's physics.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldText.h"
#include "framework/trajectory/Ball.h"
#include "framework/trajectory/Trajectory.h"
#include "framework/trajectory/TrajectoryController.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/ShowcaseBuild.h"
#include "scenes/showcase/SlingReload.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Json = ShowcaseStations::Json;

// Builds the scenery first, then the ball, the dotted preview, the reload and the controller that
// ties them together, and last the probes that report their state as JSON. The scope returned by
// b.open is handed to b.close at the very end, once everything has been added to it.
void slingshotStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("slingshot");
    const StationDesc& d = s.d;
    // Given in the station's own space, like the other positions here; the reload needs the world
    // position and gets the station's offset added further down.
    const Vec3 sling(-3.0f, 1.0f, 0.0f);

    ShowcaseShapes::solid("Ground", s.world, b.shapes.box, Vec3(4, -0.6f, 0), Vec3(30, 0.2f, 4),
                          d.color("ground"));
    // The centre lies 0.85 under the sling and the post is 1.7 tall, so its top ends exactly at
    // the sling's height.
    ShowcaseShapes::solid("Post", s.world, b.shapes.box, sling + Vec3(0, -0.85f, 0.3f),
                          Vec3(0.25f, 1.7f, 0.25f), d.color("post"));
    for (float x : {4.0f, 8.0f, 12.0f}) {
        ShowcaseShapes::solid("Marker", s.world, b.shapes.box, Vec3(x, -0.4f, 0.6f),
                              Vec3(0.15f, 0.3f, 0.15f), d.color("post"));
    }

    GameObject* ballObject = ShowcaseShapes::solid("Ball", s.world, b.shapes.ball, sling,
                                                   Vec3(0.5f, 0.5f, 0.5f), d.color("ball"));
    ballObject->addComponent<engine::RigidBody>();
    ballObject->addComponent<engine::SphereCollider>();
    auto* ball = ballObject->addComponent<framework::Ball>();
    b.label(s.world, sling + Vec3(0, 1.0f, -0.3f), d.text("ball"), 0.32f);

    GameObject* dots = GameObject::create("Dots", &s.world);
    // This has to be the first child of Dots, since the preview takes child(0) as the template for
    // its dots.
    ShowcaseShapes::solid("Dot", dots->transform(), b.shapes.ball, sling, Vec3(1, 1, 1),
                          d.color("dots"));
    auto* path = s.world.gameObject().addComponent<framework::Trajectory>();
    path->dotsParent = dots;
    path->dotTemplate = &dots->transform().child(0)->gameObject();
    path->dotsNumber = static_cast<int32_t>(d.number("dots"));
    path->dotSpacing = d.number("dotSpacing");
    path->dotMinScale = 0.06f;
    path->dotMaxScale = 0.22f;

    // The reload runs first in each frame, so a press finds the ball back in the sling.
    auto* reload = s.world.gameObject().addComponent<SlingReload>();
    reload->ball = ball;
    // SlingReload compares this with the ball's world position and moves the ball there, so a
    // local position would misplace it in a station away from the origin.
    reload->sling = s.world.position() + sling;
    auto* shooter = s.world.gameObject().addComponent<framework::TrajectoryController>();
    shooter->cam = &b.camera;
    shooter->ball = ball;
    shooter->trajectory = path;
    shooter->pushForce = d.number("pushForce");
    b.label(s.world, Vec3(4, 3.2f, 0), d.text("preview"), 0.34f);

    b.stationCamera(s, Vec3(4, 2.5f, -12), Vec3(6, 0, 0), d.number("cameraFov"));

    // Taken once at build time and subtracted from reported x values, so they read the same
    // wherever the station stands along x. The y and z values go out unchanged.
    const float originX = s.world.position().x;
    // The probe captures Refs and tests each before reading; a component that is gone simply
    // leaves its keys out of the report.
    s.station.probes.emplace_back(
        "ball", [originX, bl = Ref<framework::Ball>(ball), r = Ref<SlingReload>(reload),
                 c = Ref<framework::TrajectoryController>(shooter)](Json& j) {
            if (bl && bl->rb) {
                const Vec3 p = bl->pos();
                const Vec3 v = bl->rb->velocity;
                j["position"] = ShowcaseStations::vec(p.x - originX, p.y, p.z);
                j["velocity"] = ShowcaseStations::vec(v.x, v.y, v.z);
                j["flying"] = !bl->rb->isKinematic;
            }
            if (r) {
                j["shots"] = r->shots;
            }
            if (c) {
                j["aiming"] = c->isDragging;
                j["force"] = ShowcaseStations::vec(c->force.x, c->force.y, c->force.z);
            }
        });
    s.station.probes.emplace_back(
        "preview", [originX, t = Ref<framework::Trajectory>(path)](Json& j) {
            if (!t) {
                return;
            }
            j["shown"] = t->dotsParent && t->dotsParent->activeSelf();
            // Starting from an explicit array makes an empty preview report [] rather than null.
            // Positions are listed even while the dots are hidden, so read them together with
            // "shown".
            Json dots = Json::array();
            for (const auto& dot : t->dotsList) {
                if (dot) {
                    const Vec3 p = dot->position();
                    dots.push_back(ShowcaseStations::vec(p.x - originX, p.y, p.z));
                }
            }
            j["dots"] = dots;
        });
    b.close(s);
}

}  // namespace scenes
