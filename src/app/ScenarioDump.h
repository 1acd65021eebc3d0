#pragma once
// The JSON lines a scenario prints: the state of the level on show and the stored preferences.
// Each is one line without a trailing newline; what is not there reads as null.

#include <string>

namespace engine {
class Engine;
class PrefStore;
}  // namespace engine

namespace app {

class ScenarioDump {
  public:
    static std::string state(engine::Engine& engine);
    static std::string prefs(engine::PrefStore& store);
};

}  // namespace app
