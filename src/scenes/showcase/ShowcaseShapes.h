#pragma once
// The plain solids the showcase is built from: a unit box, a unit ball and a flat unit disc,
// each made once per scene build, and a helper that puts one in the world with a colour.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace scenes {

struct ShowcaseShapes {
    engine::MeshPtr box;   // 1 x 1 x 1, centred
    engine::MeshPtr ball;  // diameter 1, centred
    engine::MeshPtr disc;  // radius 1, 0.02 thick, lying in the x-z plane

    static ShowcaseShapes make();

    // A solid named `name` under `parent`, at a local position, scaled, in one colour.
    static engine::GameObject* solid(const std::string& name, engine::Transform& parent,
                                     const engine::MeshPtr& mesh, const engine::Vec3& at,
                                     const engine::Vec3& scale, const engine::Color& color);
};

}  // namespace scenes
