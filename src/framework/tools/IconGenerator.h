#pragma once
// Settings of the authoring tool's icon generator (which renders scene objects to icon files);
// the game itself never runs it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace framework {

class IconGenerator : public engine::ComponentOf<IconGenerator> {
  public:
    std::string pathFolder = "0-Project/UI";
    engine::Ref<engine::Camera> camera;
    bool useMultipleObjects = false;
    std::vector<engine::Ref<engine::GameObject>> sceneObjects;

    static engine::FieldList<IconGenerator> fields() {
        return engine::FieldList<IconGenerator>()
            .add("pathFolder", &IconGenerator::pathFolder)
            .add("camera", &IconGenerator::camera)
            .add("useMultipleObjects", &IconGenerator::useMultipleObjects)
            .add("sceneObjects", &IconGenerator::sceneObjects);
    }
};

}  // namespace framework
