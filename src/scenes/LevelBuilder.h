#pragma once
// Builds one level object from its content: the level record, the board builder with its lists
// and templates, the holding slot placed so the builder leaves it where the content says, and
// the hand-laid slots of custom boards. Level objects are made inactive; the level manager
// switches on the one it picks.

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class PyramidGenerator;
}

namespace scenes {

struct LevelDesc;

class LevelBuilder {
  public:
    // generated: the normal scene's pyramid, whose kind the level manager deals at load.
    static game::PyramidGenerator* build(const LevelDesc& level, engine::Transform& parent,
                                         const std::vector<engine::GameObject*>& slotTemplates,
                                         engine::Transform* tutorHand, bool generated);
};

}  // namespace scenes
