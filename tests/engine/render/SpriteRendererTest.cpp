// Flat pictures in the scene: a quad that draws and clones like any mesh renderer.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;

TEST(SpriteRenderer, IsAUnitQuadFacingTheCameraThatTheMeshPassFinds) {
    engine::Engine e;
    GameObject* obj = GameObject::create("sprite");
    // The scale shows the quad's size and centre: one unit wide and centred on the origin, it
    // becomes -2 to 2 in x and -1 to 1 in y.
    obj->transform().setLocalScale({4, 2, 1});
    auto* s = obj->addComponent<SpriteRenderer>();
    ASSERT_TRUE(s->mesh);
    EXPECT_EQ(s->mesh->triangleCount(), 2u);
    EXPECT_EQ(s->mesh->normals.front(), engine::Vec3(0, 0, -1));
    engine::Bounds b = s->worldBounds();
    EXPECT_EQ(b.min(), engine::Vec3(-2, -1, 0));
    EXPECT_EQ(b.max(), engine::Vec3(2, 1, 0));

    std::vector<engine::MeshRenderer*> drawn;
    // The search asks for the base type, so a sprite must be found as a MeshRenderer, and exactly
    // once.
    e.findAll<engine::MeshRenderer>(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], s);
}

TEST(SpriteRenderer, ColourAndSpriteAreItsMaterialsAndCloneWithIt) {
    engine::Engine e;
    GameObject* obj = GameObject::create("sprite");
    auto* s = obj->addComponent<SpriteRenderer>();
    EXPECT_EQ(s->color(), Color::white());
    EXPECT_TRUE(s->sprite().empty());
    EXPECT_TRUE(s->material().unlit);

    s->setColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    s->setSprite("star");
    // The setters write through to the material, so whatever reads the material sees the sprite's
    // colour and picture name.
    EXPECT_EQ(s->material().color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(s->material().texture, "star");

    auto* copy = e.clone(*obj)->getComponent<SpriteRenderer>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, s);
    EXPECT_EQ(copy->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(copy->sprite(), "star");
    // Changing the copy after cloning shows that its material is its own; a shared one would turn
    // the first sprite white too.
    copy->setColor(Color::white());
    EXPECT_EQ(s->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
}

}  // namespace
