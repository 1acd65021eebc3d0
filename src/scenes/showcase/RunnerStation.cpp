// The runner station: a short looping track, a runner steered by swiping, a rig camera that
// follows it and shakes on demand.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldText.h"
#include "framework/camera/CameraFollower.h"
#include "framework/camera/VirtualCameraShake.h"
#include "framework/movement/RunnerController.h"
#include "platform/vcam/CameraNoise.h"
#include "platform/vcam/VirtualCamera.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/ShowcaseBuild.h"
#include "scenes/showcase/TrackLoop.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Json = ShowcaseStations::Json;

// Builds the track, then the runner with its steering, then the camera rig that follows it, and
// last the loop that joins runner and camera. The order matters: the follower needs the runner's
// transform, and the loop needs both the runner's body and the camera.
void runnerStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("runner");
    const StationDesc& d = s.d;
    const float length = d.number("trackLength");
    // Half the track's width: the runner's lane and 0.4 more on each side. The track, the stripes
    // and the rails all take their width from it.
    const float half = framework::RunnerController::kLaneHalfWidth + 0.4f;

    // Runs 10 past both ends of the lap: with a length of 60 it is centred on 30 and 80 long, from
    // -10 to 70, so there is still ground around the runner at either end.
    ShowcaseShapes::solid("Track", s.world, b.shapes.box, Vec3(0, -0.1f, length * 0.5f),
                          Vec3(half * 2, 0.2f, length + 20), d.color("track"));
    // The pattern repeats every 4, so a track length that is a multiple of 4 makes the stripes
    // line up when the runner goes back a lap. With 60 they stand at -8, -4 and so on up to 68.
    for (float z = -8; z < length + 10; z += 4) {
        ShowcaseShapes::solid("Stripe", s.world, b.shapes.box, Vec3(0, 0.0f, z),
                              Vec3(half * 2, 0.02f, 1.2f), d.color("stripe"));
    }
    for (float side : {-half, half}) {
        ShowcaseShapes::solid("Rail", s.world, b.shapes.box, Vec3(side, 0.15f, length * 0.5f),
                              Vec3(0.2f, 0.3f, length + 20), d.color("rail"));
    }
    b.label(s.world, Vec3(-1.3f, 0.5f, 15), d.text("track"), 0.4f);

    GameObject* runner = ShowcaseShapes::solid("Runner", s.world, b.shapes.box, Vec3(0, 0.45f, 0),
                                               Vec3(0.9f, 0.9f, 0.9f), d.color("runner"));
    auto* rb = runner->addComponent<engine::RigidBody>();
    // Nothing has to hold the runner up: it is placed at 0.45, half its height, which rests it on
    // the track's top at zero.
    rb->useGravity = false;
    auto* steer = runner->addComponent<framework::RunnerController>();
    steer->rb = rb;
    // Steering reads the finger through a camera that stays put: through the following one,
    // the camera's own sideways drift would feed back into the steering.
    GameObject* fixedView = GameObject::create("Steering view", &s.world);
    // The same position and tilt that the station camera is given below; change both together, or
    // the finger is read from a different view than the one the player starts with.
    fixedView->transform().setLocalPosition(Vec3(0, 5.5f, -7.5f));
    fixedView->transform().setLocalEulerAngles(Vec3(28, 0, 0));
    auto* fixedCam = fixedView->addComponent<engine::Camera>();
    // Switched off so that it draws nothing; it is there only as the view the steering reads
    // through.
    fixedCam->setEnabled(false);
    steer->fixedCamera = fixedCam;
    // The label rides above the runner; its scale undoes the runner's.
    engine::WorldText* tag = b.label(runner->transform(), Vec3(0, 1.1f, 0), d.text("runner"), 0.4f);
    tag->transform().setLocalScale(Vec3(1 / 0.9f, 1 / 0.9f, 1 / 0.9f));

    platform::vcam::VirtualCamera* cam =
        b.stationCamera(s, Vec3(0, 5.5f, -7.5f), Vec3(28, 0, 0), d.number("cameraFov"), true);
    auto* follow = cam->gameObject().addComponent<framework::CameraFollower>();
    follow->player = &runner->transform();
    auto* noise = cam->gameObject().addComponent<platform::vcam::CameraNoise>();
    // No shake at rest; the view stays steady until the button calls ShakeCamera.
    noise->amplitudeGain = 0.0f;
    auto* shake = cam->gameObject().addComponent<framework::VirtualCameraShake>();
    b.label(s.world, Vec3(1.2f, 2.8f, 24), d.text("camera"), 0.5f);

    auto* loop = s.world.gameObject().addComponent<TrackLoop>();
    loop->runner = rb;
    // The camera goes back together with the runner; left behind, it would be a whole track length
    // away after each lap.
    loop->carried.push_back(&cam->transform());
    // The loop's limits are world positions, so the station's own z is added: a station at z 5
    // with a length of 60 loops between 5 and 65.
    loop->startZ = s.world.position().z;
    loop->endZ = s.world.position().z + length;

    // Read out now and copied into the button's action, which then doesn't depend on the station's
    // description.
    const float intensity = d.number("shakeIntensity");
    const float seconds = d.number("shakeSeconds");
    Ref<framework::VirtualCameraShake> shaker(shake);
    b.button(s, "ShakeButton", d.text("shake"), 3, 0, [shaker, intensity, seconds] {
        if (shaker) {
            shaker->ShakeCamera(intensity, seconds);
        }
    });

    Ref<GameObject> r(runner);
    Ref<engine::Transform> c(&cam->transform());
    Ref<TrackLoop> l(loop);
    // Taken off the reported x, so the runner and the camera read as offsets from the station's
    // middle wherever it stands.
    const float originX = s.world.position().x;
    s.station.probes.emplace_back("runner", [r, rb = Ref<engine::RigidBody>(rb), originX](Json& j) {
        if (r) {
            const Vec3 p = r->transform().position();
            j["position"] = ShowcaseStations::vec(p.x - originX, p.y, p.z);
            j["velocity"] = ShowcaseStations::vec(rb->velocity.x, rb->velocity.y, rb->velocity.z);
        }
    });
    s.station.probes.emplace_back("camera", [c, originX, shaker](Json& j) {
        if (c) {
            const Vec3 p = c->position();
            j["position"] = ShowcaseStations::vec(p.x - originX, p.y, p.z);
        }
        // Without the shake or its noise both entries are left out, while the camera's position is
        // still reported.
        if (shaker && shaker->_noise) {
            j["shakeAmplitude"] = ShowcaseStations::number(shaker->_noise->amplitudeGain);
            j["shakeTimer"] = ShowcaseStations::number(shaker->_shakeTimer);
        }
    });
    // Reports zero laps once the loop is gone, so the entry is there in either case.
    s.station.probes.emplace_back("track", [l](Json& j) { j["laps"] = l ? l->laps : 0; });
    b.close(s);
}

}  // namespace scenes
