#pragma once
// What a station's builder works with: the scene's shared parts, and helpers that open a
// station, label a piece in the world, put a button on the station's screen and give the
// station its own rig camera. A station is one function: it opens, fills and closes.

#include <functional>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "scenes/showcase/ShowcaseDesc.h"
#include "scenes/showcase/ShowcaseShapes.h"
#include "scenes/showcase/ShowcaseStations.h"

namespace engine {
class Button;
class Camera;
class Transform;
class WorldText;
}  // namespace engine

namespace game {
class GameManager;
}

namespace platform::vcam {
class VirtualCamera;
}

namespace scenes {

struct ShowcaseBuild {
    // Stations stand this far apart along x, so none sees another.
    static constexpr float kSpacing = 60.0f;

    const ShowcaseDesc& desc;
    ShowcaseShapes shapes;
    ShowcaseStations& kit;
    engine::Camera& camera;
    game::GameManager& game;
    // The screen canvas the station controls hang under.
    engine::Transform& screen;

    struct Open {
        ShowcaseStations::Station station;
        const StationDesc& d;
        engine::Transform& world;
        engine::Transform& controls;
    };
    Open open(const std::string& key);
    void close(Open& s);

    // A label in the world that turns to the camera.
    engine::WorldText* label(engine::Transform& parent, const engine::Vec3& at,
                             const std::string& text, float size = 0.4f);
    // A control of the station, `row` rows above the station buttons.
    engine::Button* button(Open& s, const std::string& name, const std::string& caption, int column,
                           int row, std::function<void()> fn);
    // Below this vertical field of view a station camera widens its lens on wide screens.
    static constexpr float kMinVerticalFov = 60.0f;
    // Screen canvas units the heading covers at the top, and up to where the station band and a
    // row of station controls reach from the bottom.
    static constexpr float kHeadingHeight = 320.0f;
    static constexpr float kControlsTop = 380.0f;

    // The station's own camera: at a local position, turned by euler, showing at least a
    // horizontal field of view on every screen (only that one, through the kit's horizontal
    // camera, when `horizontalOnly`).
    platform::vcam::VirtualCamera* stationCamera(Open& s, const engine::Vec3& at,
                                                 const engine::Vec3& euler, float horizontalFov,
                                                 bool horizontalOnly = false);
};

}  // namespace scenes
