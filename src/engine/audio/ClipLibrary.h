#pragma once
// The sounds of the running game by name: synthesised ones are made on first use, others can be
// registered. Reached as Engine::get().module<ClipLibrary>().

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineModule.h"

namespace engine {

class ClipLibrary : public EngineModule {
  public:
    // The registered clip, else a synthesised one (kept, and its samples made now when an audio
    // device is attached, else on first use), else null with one warning per unknown name.
    ClipHandle get(std::string_view name);
    // Registers a clip under its own name, replacing any earlier one.
    void add(ClipHandle clip);
    bool has(std::string_view name) const { return clips_.count(std::string(name)) > 0; }
    size_t size() const { return clips_.size(); }

  private:
    std::unordered_map<std::string, ClipHandle> clips_;
    std::unordered_set<std::string> unknown_;
};

}  // namespace engine
