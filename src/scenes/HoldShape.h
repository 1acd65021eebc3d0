#pragma once
// The holding slot of the generated pyramid, whose piece kind is only known once the level
// manager has dealt it: on creation it takes the slot model of that kind, baked for the pose the
// board builder is about to give it.

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"
#include "game/board/PuzzleType.h"

namespace scenes {

struct LevelDesc;

class HoldShape : public engine::ComponentOf<HoldShape> {
  public:
    // Where the board builder will leave the holding slot: its turn and scale, and the local
    // position it writes (none when it keeps the configured x and y).
    struct Pose {
        engine::Quat rotation;
        engine::Vec3 scale{1, 1, 1};
        bool setsLocal = false;
        engine::Vec3 local;
    };
    static Pose finalPose(const LevelDesc& level, game::PuzzleObject kind);
    // The slot model of a kind and its collider box, as the holding slot must carry them to look
    // and catch drops like a board slot once posed.
    static engine::MeshPtr meshFor(game::PuzzleObject kind, const Pose& pose);
    static engine::Bounds boxFor(game::PuzzleObject kind, const Pose& pose);

    // Per kind 0..3, the models the generated pyramid may need.
    std::array<engine::MeshPtr, 4> meshes;
    std::array<engine::Bounds, 4> boxes;

  protected:
    void onCreate() override;
};

}  // namespace scenes
