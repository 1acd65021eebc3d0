#pragma once
// Names the sprites UI images may show, with their pixel size and nine-slice border. One per
// engine: Engine::get().module<SpriteRegistry>().

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"
#include "engine/ui/SpriteInfo.h"

namespace engine {

class SpriteRegistry : public EngineModule {
  public:
    // Replaces any sprite of that name. A size that is not positive, or a negative border, is
    // logged and replaced by a safe value.
    void add(std::string name, SpriteInfo info);
    bool contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }
    // Null when the name is unknown.
    const SpriteInfo* find(std::string_view name) const;
    // As find, but an unknown name is logged (once per name): what images use when drawing.
    const SpriteInfo* lookup(std::string_view name);
    size_t size() const { return sprites_.size(); }
    void clear();

  private:
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
