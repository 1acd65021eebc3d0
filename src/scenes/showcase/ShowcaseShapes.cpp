/*
 * Makes the meshes the stations share and places coloured solids that use them. The box is put
 * together face by face, while the ball and the disc are profiles turned around the vertical axis.
 * Scale and colour belong to the placed object, so many solids can use one mesh.
 */
#include "scenes/showcase/ShowcaseShapes.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/MeshBuilder.h"

namespace scenes {

using engine::Vec2;
using engine::Vec3;

namespace {

engine::MeshPtr makeBox() {
    engine::MeshBuilder b("ShowcaseBox");
    // Each face gets its own four corners, so the faces stay flat-shaded.
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // u and v span the face with u x v = n, so the corners go round the same way on each face,
        // seen from outside. For n = (1, 0, 0), u is (0, 0, -1) and v is (0, 1, 0). Faces along y
        // need a fixed u, because their cross product with (0, 1, 0) is zero.
        const Vec3 u = n.y != 0.0f ? Vec3(1, 0, 0) : engine::cross(Vec3(0, 1, 0), n);
        const Vec3 v = engine::cross(n, u);
        const Vec3 c = n * 0.5f;
        uint32_t a = b.addVertex(c - u * 0.5f - v * 0.5f, n, Vec2(0, 0));
        uint32_t bb = b.addVertex(c + u * 0.5f - v * 0.5f, n, Vec2(1, 0));
        uint32_t cc = b.addVertex(c + u * 0.5f + v * 0.5f, n, Vec2(1, 1));
        uint32_t d = b.addVertex(c - u * 0.5f + v * 0.5f, n, Vec2(0, 1));
        b.addQuad(a, bb, cc, d);
    }
    return b.finish(false);
}

engine::MeshPtr makeBall() {
    engine::MeshBuilder b("ShowcaseBall");
    // Profile points are radius and height: a half circle from the bottom pole at -0.5 to the top
    // one at 0.5.
    std::vector<Vec2> profile = {{0.0f, -0.5f}};
    engine::MeshBuilder::appendArc(profile, {0.0f, 0.0f}, 0.5f, -90.0f, 90.0f, 12);
    engine::LatheOptions o;
    o.segments = 24;
    o.smoothAngleDeg = 60.0f;
    b.addLathe(profile, o);
    return b.finish(false);
}

engine::MeshPtr makeDisc() {
    engine::MeshBuilder b("ShowcaseDisc");
    // Out along the underside, up the rim and back along the top, which closes the shape.
    std::vector<Vec2> profile = {{0.0f, -0.01f}, {1.0f, -0.01f}, {1.0f, 0.01f}, {0.0f, 0.01f}};
    engine::LatheOptions o;
    o.segments = 40;
    b.addLathe(profile, o);
    return b.finish(false);
}

}  // namespace

ShowcaseShapes ShowcaseShapes::make() {
    return ShowcaseShapes{makeBox(), makeBall(), makeDisc()};
}

engine::GameObject* ShowcaseShapes::solid(const std::string& name, engine::Transform& parent,
                                          const engine::MeshPtr& mesh, const Vec3& at,
                                          const Vec3& scale, const engine::Color& color) {
    engine::GameObject* o = engine::GameObject::create(name, &parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(scale);
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    // A new material for each solid, so colouring one leaves the others alone.
    engine::Material m;
    m.name = name;
    m.color = color;
    r->materials = {m};
    return o;
}

}  // namespace scenes
