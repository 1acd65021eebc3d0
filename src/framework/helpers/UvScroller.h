#pragma once
// Scrolls a material's texture at a steady speed (belts, water, roads), and puts the offset
// back as it found it when disabled.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {
class MeshRenderer;
struct Material;
}  // namespace engine

namespace framework {

class UvScroller : public engine::ComponentOf<UvScroller> {
  public:
    // Materials live on their renderer here, so the target is a renderer and a material index.
    engine::Ref<engine::MeshRenderer> targetRenderer;
    int materialIndex = 0;
    // Texture units per second.
    float speedX = 0.0f;
    float speedY = 0.0f;
    engine::Vec2 offset;
    engine::Vec2 initOffset;

    // Null without a renderer or past its materials.
    engine::Material* targetMaterial() const;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onDisable() override;

  private:
    bool started_ = false;
};

}  // namespace framework
